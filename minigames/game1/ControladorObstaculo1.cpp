/*
 * Moves an obstacle left every frame, adds a vertical swing once the score allows it, and returns
 * it to its spawner at the obstacles' limit. The swing is decided in onEnable, using the
 * controller that start found during the first run.
 */
#include "minigames/game1/ControladorObstaculo1.hpp"

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorObstaculo1::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    controladorGeneradorObstaculos1 = scene().findFirst<ControladorGeneradorObstaculos1>();
    movimientoAltura = false;
    velocidadObstaculo = kVelocidad;
    velocidadAltura = 0.5f;
}

void ControladorObstaculo1::onEnable() {
    // Only a reused obstacle knows the controller: a new one never bobs on its first run.
    if (!controladorMenuJuego) return;
    const int s = controladorMenuJuego->PuntajeLocal();
    if (s >= controladorMenuJuego->nivelesPuntaje[2]) {
        // Whole division: a score of 60 gives 2. The cap in update takes hold from 125 on.
        velocidadAltura = static_cast<float>(s / 25);
        movimientoAltura = true;
    }
}

void ControladorObstaculo1::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    gameObject().setWorldPosition(gameObject().worldPosition() +
                                  glm::vec3(-velocidadObstaculo * dt, 0.0f, 0.0f));
    if (velocidadAltura >= kVelocidadAlturaMaxima) velocidadAltura = kVelocidadAlturaMaxima;
    if (!movimientoAltura) return;
    const float limite =
        controladorGeneradorObstaculos1 ? controladorGeneradorObstaculos1->LimiteAltura() : 0.0f;
    // Local height: a swinging obstacle has come from the free list and hangs under the spawner,
    // so the swing is measured from there.
    float& y = gameObject().transform().position.y;
    y += dt * velocidadAltura * static_cast<float>(direccion);
    // The direction changes only at the limits and is kept between frames.
    if (y >= limite)
        direccion = -1;
    else if (y <= -limite)
        direccion = 1;
}

void ControladorObstaculo1::onTriggerEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() != etiquetas::kLimiteObstaculos) return;
    if (controladorGeneradorObstaculos1)
        controladorGeneradorObstaculos1->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace zibu
