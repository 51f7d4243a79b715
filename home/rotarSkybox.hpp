#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Turns the scene's sky slowly: half a degree per second of game time since the game started.
class rotarSkybox : public rt::ComponentOf<rotarSkybox> {
  public:
    ZIBU_COMPONENT(rotarSkybox)
    static constexpr double kGradosPorSegundo = 0.5;

    void update() override;
};

}  // namespace zibu
