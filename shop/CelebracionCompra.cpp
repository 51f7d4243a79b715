/*
 * Moves the effects to the first preview on show, starts them and plays the fanfare; with no
 * preview on show they play where they last were.
 */
#include "shop/CelebracionCompra.hpp"

#include "platform/anim/ParticleEffect.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void CelebracionCompra::Celebrar() {
    ++veces_;
    for (const Lugar& l : lugares) {
        if (!l.modelo || !l.modelo->activeInHierarchy()) continue;
        // Height follows the model's scale: 1.5 at scale 2 lifts the burst by 3.
        const float escala = l.modelo->transform().scale.y;
        gameObject().setWorldPosition(l.modelo->worldPosition() + glm::vec3(0.0f, l.altura * escala, 0.0f));
        break;
    }
    for (auto* fx : {estrellas, confeti})
        if (fx) fx->play();
    if (audio && clip) {
        audio->clip = clip;
        audio->loop = false;
        audio->play();
    }
}

}  // namespace zibu
