/*
 * Animates a burst from one clock, tiempo_, which onEnable resets so that a reused object plays
 * from the beginning. update turns the elapsed time into a share from 0 to 1, and pintar derives
 * size and opacity from that share alone.
 */
#include "minigames/game2/EfectoExplosion.hpp"

#include <algorithm>

#include "platform/anim/ParticleEffect.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void EfectoExplosion::onEnable() {
    tiempo_ = 0.0f;
    pintar(0.0f);
    // Plays every effect on an object; it is applied to this object and its direct children, not
    // deeper.
    auto disparar = [](rt::SceneObject& o) {
        for (const auto& c : o.components())
            if (auto* p = dynamic_cast<rt::ParticleEffect*>(c.get())) p->play();
    };
    disparar(gameObject());
    for (const auto& hijo : gameObject().children()) disparar(*hijo);
}

void EfectoExplosion::update() {
    if (tiempo_ >= duracion) return;
    tiempo_ += static_cast<float>(engine().clock().deltaTime);
    pintar(duracion > 0.0f ? std::clamp(tiempo_ / duracion, 0.0f, 1.0f) : 1.0f);
}

void EfectoExplosion::pintar(float u) {
    // It swells fast, then collapses to nothing: a fading see-through ball would only grey the sky.
    constexpr float kCrecer = 0.3f;  // the share of the burst spent swelling
    float escala = 0.0f;
    // Both curves meet at escalaFinal. With the default sizes, a share of 0.15 gives 0.3 + 1.3 *
    // 0.75 = 1.275, and 0.65 gives 1.6 * 0.75 = 1.2.
    if (u < kCrecer) {
        const float e = u / kCrecer;
        escala = escalaInicial + (escalaFinal - escalaInicial) * (1.0f - (1.0f - e) * (1.0f - e));
    } else {
        const float e = (u - kCrecer) / (1.0f - kCrecer);
        escala = escalaFinal * (1.0f - e * e);
    }
    gameObject().transform().scale = glm::vec3(escala);
    if (auto* r = gameObject().getComponent<rt::MeshRenderer>()) {
        r->material.transparent = true;
        r->material.color.a = opacidad * (1.0f - 0.4f * u);
    }
}

}  // namespace zibu
