#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

namespace rt {
class AudioSource;
class ParticleEffect;
}  // namespace rt

// Decoration on a balloon: when it goes back to its pool (popped by the ball or the collectible) a
// puff of confetti and a pop are fired where it was. The effect and the sound live outside the
// balloon, so they go on after it is hidden, and all balloons share them.
class ConfetiGlobo : public rt::ComponentOf<ConfetiGlobo> {
  public:
    ZIBU_COMPONENT(ConfetiGlobo)

    rt::ParticleEffect* confeti = nullptr;
    rt::AudioSource* sonido = nullptr;

    void onDisable() override;
};

}  // namespace zibu
