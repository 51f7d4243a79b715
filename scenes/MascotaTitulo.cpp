/*
 * Gives the title pet its good mood and a randomly numbered animation at intervals, and turns its
 * island a little every frame.
 */
#include "scenes/MascotaTitulo.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <numbers>

#include "platform/anim/Animator.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void MascotaTitulo::start() {
    if (!animator) return;
    animator->setBool("Salud_Excelente", true);
    animator->setBool("Feliz", true);
    // The first one comes after half an interval: 2.25 seconds by default.
    invokeRepeating("Jugar", intervaloJuego * 0.5f, intervaloJuego, [this] {
        const int n = engine().random().rangeInt(1, 5);
        animator->setTrigger("Estado_" + std::to_string(n));
    });
}

void MascotaTitulo::update() {
    if (!balanceo || periodo <= 0.0f) return;
    tiempo_ += static_cast<float>(engine().clock().deltaTime);
    // With the defaults the angle peaks at 9 degrees after 1.75 seconds.
    const float angulo = amplitud * std::sin(tiempo_ * 2.0f * std::numbers::pi_v<float> / periodo);
    balanceo->transform().rotation = glm::angleAxis(glm::radians(angulo), glm::vec3(0, 1, 0));
}

}  // namespace zibu
