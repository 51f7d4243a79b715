#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class Animator;
}

// The pet on the title screen: happy and well, swaying a little on its island, and now and then
// playing one of its idle animations.
class MascotaTitulo : public rt::ComponentOf<MascotaTitulo> {
  public:
    ZIBU_COMPONENT(MascotaTitulo)

    rt::Animator* animator = nullptr;  // the pet's own
    rt::SceneObject* balanceo = nullptr;  // what sways (the island with the pet on it)
    float intervaloJuego = 4.5f;       // seconds between idle animations
    float amplitud = 9.0f;             // degrees either way
    float periodo = 7.0f;              // seconds of one sway

    void start() override;
    void update() override;

  private:
    float tiempo_ = 0.0f;
};

}  // namespace zibu
