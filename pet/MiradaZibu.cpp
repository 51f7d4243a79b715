/*
 * Turns the animator's gaze values into eye offsets, measured from the rest positions that start()
 * stores.
 */
#include "pet/MiradaZibu.hpp"

#include <algorithm>

#include "platform/anim/Animator.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void MiradaZibu::start() {
    animador_ = gameObject().getComponent<rt::Animator>();
    const char* nombres[] = {"OjoIzq", "OjoDer"};
    for (std::size_t i = 0; i < 2; ++i) {
        ojos_[i] = gameObject().findDescendant(nombres[i]);
        if (ojos_[i]) reposo_[i] = ojos_[i]->transform().position;
    }
}

void MiradaZibu::update() {
    if (!animador_) return;
    // Clamping keeps the eyes within their reach: with alcanceX at 0.07, an x of 0.5 moves them
    // 0.035 and an x of 3 moves them 0.07.
    const float x = std::clamp(animador_->getFloat("Mirar_X"), -1.0f, 1.0f);
    const float y = std::clamp(animador_->getFloat("Mirar_Y"), -1.0f, 1.0f);
    for (std::size_t i = 0; i < 2; ++i)
        if (ojos_[i])
            ojos_[i]->transform().position = reposo_[i] + glm::vec3(x * alcanceX, y * alcanceY, 0.0f);
}

}  // namespace zibu
