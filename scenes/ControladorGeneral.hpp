#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Lives through every scene: 60 frames per second and a screen that never sleeps. A copy found
// in a later scene removes its own object.
class ControladorGeneral : public rt::ComponentOf<ControladorGeneral> {
  public:
    ZIBU_COMPONENT(ControladorGeneral)
    static inline ControladorGeneral* singleton = nullptr;

    static constexpr int kFotogramasPorSegundo = 60;

    void awake() override;
    void onDestroy() override;
};

}  // namespace zibu
