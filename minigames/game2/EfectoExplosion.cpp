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
    // Fast at first, then easing out, as a flash does.
    const float e = 1.0f - (1.0f - u) * (1.0f - u);
    gameObject().transform().scale = glm::vec3(escalaInicial + (escalaFinal - escalaInicial) * e);
    if (auto* r = gameObject().getComponent<rt::MeshRenderer>()) {
        r->material.transparent = true;
        r->material.color.a = opacidad * (1.0f - u) * (1.0f - u) * (1.0f - u);
    }
}

}  // namespace zibu
