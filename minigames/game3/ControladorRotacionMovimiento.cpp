#include "minigames/game3/ControladorRotacionMovimiento.hpp"

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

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
    // Its own turn does not move it, so its world position is its parent's placement of its local
    // one, summed in the order the world matrix is: reading its own would work its placement out
    // once before the turn below and again after it.
    const rt::SceneObject& o = gameObject();
    const glm::vec3& local = o.transform().position;
    glm::vec3 aqui = local;
    if (const rt::SceneObject* padre = o.parent()) {
        const glm::mat4 m = padre->worldMatrix();
        aqui = glm::vec3(m[0] * local.x + m[1] * local.y + m[2] * local.z + m[3]);
    }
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
