/*
 * Turns and sways an object each frame, scaled by the frame's time so that speed does not depend
 * on frame rate.
 */
#include "minigames/common/GiroAutomatico.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
// The first flag set wins, in the order x, y, z; -1 means none and switches that motion off.
int primerEje(bool x, bool y, bool z) {
    return x ? 0 : y ? 1 : z ? 2 : -1;
}
}  // namespace

void GiroAutomatico::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    auto& t = gameObject().transform();
    if (const int eje = primerEje(giroX, giroY, giroZ); eje >= 0) {
        const float grados = rotacionVelocidad * dt;
        if (eje != pasoEje_ || grados != pasoGrados_) {
            glm::vec3 axis(0.0f);
            axis[eje] = 1.0f;
            paso_ = glm::angleAxis(glm::radians(grados), axis);
            pasoEje_ = eje;
            pasoGrados_ = grados;
        }
        // Multiplying on the right turns about the object's own axis; normalizing stops rounding
        // errors from building up over many frames.
        t.rotation = glm::normalize(t.rotation * paso_);
    }
    if (const int eje = primerEje(movimientoX, movimientoY, movimientoZ); eje >= 0) {
        float& v = t.position[eje];
        v += dt * movimientoVelocidad * static_cast<float>(direccion);
        if (v >= movimientoLimite)
            direccion = -1;
        else if (v <= -movimientoLimite)
            direccion = 1;
    }
}

}  // namespace zibu
