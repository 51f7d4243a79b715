/*
 * Turns the first touch into motion of the float and any held press into a launch. Both
 * controllers are looked up once in start, and a missing one is logged and tolerated from then on.
 * Each update moves the float first and then tries the launch, so a drag in the same frame shifts
 * the float beforehand.
 */
#include "minigames/game3/ControladorPlayerJuego3.hpp"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorPlayerJuego3::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorPlayerJuego3: the scene has no ControladorMenuJuego");
    controladorBall = scene().findFirst<ControladorBall>();
    if (!controladorBall) engine().log().error("ControladorPlayerJuego3: the scene has no ControladorBall");
}

// Without a menu controller this is false, so the float stays still.
bool ControladorPlayerJuego3::jugando() const {
    return controladorMenuJuego && controladorMenuJuego->GameplayActivo() && !controladorMenuJuego->Perder();
}

void ControladorPlayerJuego3::update() {
    mover(static_cast<float>(engine().clock().deltaTime));
    // Lanzamiento itself refuses outside play, so a press on the start screen launches nothing.
    if (controladorBall && !controladorBall->movimiento && engine().subsystem<rt::Input>().buttonHeld())
        controladorBall->Lanzamiento();
}

void ControladorPlayerJuego3::mover(float dt) {
    auto& input = engine().subsystem<rt::Input>();
    if (!jugando() || input.touchCount() == 0) return;
    movimientoTouch = input.touch(0);
    if (movimientoTouch.phase != rt::TouchPhase::Moved) return;
    const float dx = movimientoTouch.deltaPosition.x;
    rt::SceneObject& flotador = gameObject();
    glm::vec3 p = flotador.worldPosition();
    p.x += dx * kVelPlayer;
    // With no ball the speed is 0: the float still slides but does not turn. At speed 10 and a
    // 0.02 s frame the turn is 10 * 0.02 * 25 = 5 degrees.
    const float vel = controladorBall ? controladorBall->velocidad : 0.0f;
    float grados = 0.0f;
    if (dx > 0.0f)
        grados = vel * dt * kGiro;
    else if (dx < 0.0f)
        grados = vel * dt * -kGiro;
    if (grados != 0.0f) {
        auto& rot = flotador.transform().rotation;
        // Renormalised: a drifting quaternion reads back as a changing scale, which rebuilt the collider each step.
        rot = glm::normalize(rot * glm::angleAxis(glm::radians(grados), glm::vec3(0.0f, 1.0f, 0.0f)));
    }
    // Clamped after the turn, which follows the finger, so a float held at its limit keeps
    // turning.
    p.x = std::clamp(p.x, -kLimiteX, kLimiteX);
    flotador.setWorldPosition(p);
}

}  // namespace zibu
