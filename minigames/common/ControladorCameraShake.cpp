/*
 * Shakes the object around the position it had in awake once Perder() turns true, using
 * temblorDuracion as the countdown. Until then update leaves the position alone.
 */
#include "minigames/common/ControladorCameraShake.hpp"

#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorCameraShake::awake() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    posicionInicial = gameObject().transform().position;
}

void ControladorCameraShake::update() {
    if (!controladorMenuJuego) {
        // Made before the controller's object: found once the scene is up.
        controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
        if (!controladorMenuJuego) return;
    }
    if (!controladorMenuJuego->Perder()) return;
    auto& pos = gameObject().transform().position;
    // From here on the rest position is rewritten every frame while the game stays lost,
    // overriding other movement.
    if (temblorDuracion <= 0.0f) {
        temblorDuracion = 0.0f;
        pos = posicionInicial;
        return;
    }
    // Offsets start from the rest position, so they don't add up. With the defaults, 0.2 s drains
    // in 0.2 s.
    pos = posicionInicial + engine().random().insideUnitSphere() * temblorTamano;
    temblorDuracion -= static_cast<float>(engine().clock().deltaTime) * amortiguarVelocidad;
}

}  // namespace zibu
