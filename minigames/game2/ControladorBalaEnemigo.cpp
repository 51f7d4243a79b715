/*
 * Flies an enemy shot along its own +z until a contact or the time-out sends it back. Unlike the
 * player's shot, it does not search the scene for its owner: the firing ship writes
 * controladorEnemigo before showing it, and volverAlPool returns the shot to that ship.
 */
#include "minigames/game2/ControladorBalaEnemigo.hpp"

#include "core/Etiquetas.hpp"
#include "minigames/game2/ControladorEnemigo.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kTiempoFuera = "DesactivarBalas";
}

void ControladorBalaEnemigo::onEnable() {
    enVuelo_ = true;
    cancelInvoke(kTiempoFuera);
    invoke(kTiempoFuera, kVida, [this] { DesactivarBalas(); });
}

void ControladorBalaEnemigo::start() {
    if (!controladorEnemigo)
        engine().log().error("ControladorBalaEnemigo: '" + gameObject().name() +
                             "' was not fired by a ControladorEnemigo");
    cancelInvoke(kTiempoFuera);
    invoke(kTiempoFuera, kVida, [this] { DesactivarBalas(); });
}

void ControladorBalaEnemigo::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    rt::SceneObject& o = gameObject();
    const glm::vec3 adelante = o.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    // Scaled by the frame's time, so the reach does not depend on the frame rate: 14 units a
    // second for 1.5 s is about 21 units.
    o.setWorldPosition(o.worldPosition() + adelante * (static_cast<float>(velocidadBalaEnemigo) * dt));
}

void ControladorBalaEnemigo::onTriggerEnter(rt::Collider& otro) {
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kObstaculoPlayer || tag == etiquetas::kLimiteObstaculos ||
        tag == etiquetas::kPlayer)
        volverAlPool();
}

void ControladorBalaEnemigo::DesactivarBalas() {
    volverAlPool();
}

void ControladorBalaEnemigo::volverAlPool() {
    // A hit and the time-out may both come in one flight; only the first counts.
    if (!enVuelo_) return;
    enVuelo_ = false;
    cancelInvoke(kTiempoFuera);
    // Each ship keeps its own free list and count, so the shot must go back to the one that fired
    // it; with no owner it is only hidden.
    if (controladorEnemigo)
        controladorEnemigo->DevolverBala(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace zibu
