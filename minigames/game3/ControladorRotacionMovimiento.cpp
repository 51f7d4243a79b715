#include "minigames/game3/ControladorRotacionMovimiento.hpp"

#include <glm/gtc/quaternion.hpp>

#include "minigames/game3/ControladorBall.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorRotacionMovimiento::start() {
    ultimaPosicion = gameObject().worldPosition();
    controladorBall = scene().findFirst<ControladorBall>();
    if (!controladorBall)
        engine().log().error("ControladorRotacionMovimiento: the scene has no ControladorBall");
}

void ControladorRotacionMovimiento::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    const float vel = controladorBall ? controladorBall->velocidad : 0.0f;
    const glm::vec3 aqui = gameObject().worldPosition();
    float grados = 0.0f;
    if (aqui.x > ultimaPosicion.x)
        grados = -kRodar * vel * dt;
    else if (aqui.x < ultimaPosicion.x)
        grados = kRodar * vel * dt;
    if (grados != 0.0f) {
        auto& rot = gameObject().transform().rotation;
        // Renormalised: a drifting quaternion reads back as a changing scale, which rebuilt the collider each step.
        rot = glm::normalize(rot * glm::angleAxis(glm::radians(grados), glm::vec3(0.0f, 0.0f, 1.0f)));
    }
    // A turn about its own axis leaves its own world position where it was.
    ultimaPosicion = aqui;
}

}  // namespace zibu
