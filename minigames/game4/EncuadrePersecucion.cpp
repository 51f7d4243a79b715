/*
 * Works out the chase rig's local position, rotation and scale from the window's shape. One blend
 * factor drives all three, and it is computed anew each frame, so a resized window is followed at
 * once.
 */
#include "minigames/game4/EncuadrePersecucion.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void EncuadrePersecucion::awake() {
    if (const auto* camara = gameObject().getComponentInChildren<rt::Camera>())
        campoVision_ = camara->fieldOfView();
    encuadrar();
}

void EncuadrePersecucion::encuadrar() {
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float aspecto = w > 0.0f && h > 0.0f ? w / h : aspectoAncho;
    // 0 on a wide screen, 1 on a tall one.
    const float t = aspectoAncho > aspectoAlto
                        ? std::clamp((aspectoAncho - aspecto) / (aspectoAncho - aspectoAlto), 0.0f, 1.0f)
                        : 0.0f;
    const glm::vec3 objetivo = glm::mix(mirada, miradaAlto, t);
    glm::vec3 atras = glm::mix(detras, detrasAlto, t) - objetivo;
    float d = glm::length(atras);
    // Written as a negation so that a NaN length also falls back to a view from straight behind.
    if (!(d > 1e-4f)) {
        atras = {0.0f, 0.0f, -1.0f};
        d = 1.0f;
    }
    atras /= d;
    const float tanMedio = std::tan(glm::radians(campoVision_) * 0.5f);
    // At distance d the screen shows a width of 2 * d * tanMedio * aspecto; solved for d this is
    // the least distance that fits ancho. With 60 degrees and a width of 10 it is about 4.9 at
    // 16:9 and 15.4 at 9:16.
    if (tanMedio > 0.0f && std::isfinite(tanMedio)) d = std::max(d, ancho * 0.5f / (tanMedio * aspecto));
    distancia_ = d;
    auto& tr = gameObject().transform();
    tr.position = objetivo + atras * d;
    // Its parent's up stays the screen's up: the ground ahead lies level across the view.
    const glm::vec3 arriba = std::fabs(atras.y) > 0.999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    tr.rotation = glm::quatLookAt(-atras, arriba);
    tr.scale = glm::vec3(glm::mix(1.0f, escalaAlto, t));
}

}  // namespace zibu
