/*
 * Turns a wheel by an angle taken from the rover's present drive, so a boost speeds the wheels up
 * with no call between the two components. It runs only while the menu controller reports a game
 * in play and not lost.
 */
#include "minigames/game4/ControladorRuedas.hpp"

#include <glm/gtc/quaternion.hpp>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorRuedas::start() {
    controladorPlayerJuego4 = scene().findFirst<ControladorPlayerJuego4>();
    if (!controladorPlayerJuego4)
        engine().log().error("ControladorRuedas: the scene has no ControladorPlayerJuego4");
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorRuedas: the scene has no ControladorMenuJuego");
}

void ControladorRuedas::update() {
    if (!controladorPlayerJuego4 || !controladorMenuJuego || !controladorMenuJuego->GameplayActivo() ||
        controladorMenuJuego->Perder())
        return;
    const float dt = static_cast<float>(engine().clock().deltaTime);
    // A drive of 700 over a frame of 0.02 s gives about 9.3 degrees.
    const float grados = controladorPlayerJuego4->impulso / kDivisor * dt;
    auto& rot = gameObject().transform().rotation;
    // Normalised each frame, as rounding errors would otherwise build up in a rotation that is
    // multiplied without end.
    rot = glm::normalize(rot * glm::angleAxis(glm::radians(grados), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace zibu
