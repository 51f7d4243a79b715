/*
 * Works out how far back the camera's rig must stand, and skips the work while its inputs and the
 * rig's world version are unchanged. That version is read after the move, so the rig's own
 * placement does not count as a change.
 */
#include "minigames/common/EncuadreJuego.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void EncuadreJuego::encuadrar() {
    auto& rig = gameObject();
    const std::uint64_t estructura = scene().structureVersion();
    if (escena_ != &scene() || estructura != versionEstructura_) {
        camara_ = rig.getComponentInChildren<rt::Camera>();
        escena_ = &scene();
        versionEstructura_ = estructura;
    }
    const float w = static_cast<float>(engine().screenWidth());
    const float h = static_cast<float>(engine().screenHeight());
    const float campo = camara_ ? camara_->fieldOfView() : 0.0f;
    const Entrada e{camara_ != nullptr, campo, w, h, centro, ancho, alto, distanciaMinima, anclajeVertical};
    if (colocado_ && e == entrada_ && rig.worldVersion() == versionRig_) return;
    float d = distanciaMinima, sobra = 0.0f;
    if (camara_ && w > 0.0f && h > 0.0f) {
        const float t = std::tan(glm::radians(e.campo) * 0.5f);
        const float aspecto = w / h;
        if (t > 0.0f && std::isfinite(t)) {
            // At distance d the view's half height is d * t. With a 60 degree field t is about
            // 0.577, so a height of 13.5 needs 6.75 / 0.577, about 11.7.
            d = std::max({distanciaMinima, alto * 0.5f / t, ancho * 0.5f / (t * aspecto)});
            sobra = std::max(0.0f, d * t - alto * 0.5f);  // spare half-height on screen
        }
    }
    distancia_ = d;
    // Raising the rig lowers the area on screen, hence the minus sign.
    const float subida = -std::clamp(anclajeVertical, -1.0f, 1.0f) * sobra;
    rig.setWorldPosition(centro + rig.worldRotation() * glm::vec3(0.0f, subida, d));
    entrada_ = e;
    colocado_ = true;
    versionRig_ = rig.worldVersion();
}

}  // namespace zibu
