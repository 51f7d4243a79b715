#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// A piece of a burst asteroid: each time the pieces are shown it starts from the rock's centre with
// a random kick and a random turn, then flies under the physics engine.
class AsteroideExplotando : public rt::ComponentOf<AsteroideExplotando> {
  public:
    ZIBU_COMPONENT(AsteroideExplotando)
    static constexpr float kFuerzaSalto = 5.0f;

    const float fuerzaSalto = kFuerzaSalto;  // bound of each component of the kick

    void onEnable() override;
};

}  // namespace zibu
