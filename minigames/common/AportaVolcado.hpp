#pragma once
#include <nlohmann/json_fwd.hpp>

namespace zibu {

// A minigame component that shows some of its state in the automation dump's `minigame` block
// (the ball's speed, the fuel left...), found there without the dump knowing the minigame.
class AportaVolcado {
  public:
    virtual ~AportaVolcado() = default;
    virtual void aportarVolcado(nlohmann::json& minigame) const = 0;
};

}  // namespace zibu
