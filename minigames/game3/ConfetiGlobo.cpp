#include "minigames/game3/ConfetiGlobo.hpp"

#include "platform/anim/ParticleEffect.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ConfetiGlobo::onDisable() {
    // An effect already off means the scene is closing (the effect is made before the balloons, so
    // it goes off first): no pops then.
    if (!confeti || !confeti->isActiveAndEnabled()) return;
    confeti->gameObject().setWorldPosition(gameObject().worldPosition());
    confeti->play();
    if (sonido && sonido->isActiveAndEnabled()) sonido->play();
}

}  // namespace zibu
