/*
 * Moves a pooled shot along its own +z and ends its flight. Showing the object opens a flight and
 * schedules the time-out; a contact or that time-out leads to volverAlPool, which closes the
 * flight and hands the object to DevolverBala, or just hides it when no ship was found.
 */
#include "minigames/game2/ControladorBala.hpp"

#include "core/Etiquetas.hpp"
#include "minigames/game2/ControladorPlayerJuego2.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kTiempoFuera = "DesactivarBalas";
}

void ControladorBala::onEnable() {
    enVuelo_ = true;
    cancelInvoke(kTiempoFuera);
    invoke(kTiempoFuera, kVida, [this] { DesactivarBalas(); });
}

void ControladorBala::start() {
    controladorPlayerJuego2 = scene().findFirst<ControladorPlayerJuego2>();
    if (!controladorPlayerJuego2)
        engine().log().error("ControladorBala: the scene has no ControladorPlayerJuego2");
    // Cancelling by name first keeps a single time-out pending when onEnable has already scheduled
    // one.
    cancelInvoke(kTiempoFuera);
    invoke(kTiempoFuera, kVida, [this] { DesactivarBalas(); });
}

void ControladorBala::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    rt::SceneObject& o = gameObject();
    const glm::vec3 adelante = o.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    o.setWorldPosition(o.worldPosition() + adelante * (static_cast<float>(velocidadBala) * dt));
}

void ControladorBala::onTriggerEnter(rt::Collider& otro) {
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kObstaculoPlayer || tag == etiquetas::kLimiteObstaculos) volverAlPool();
}

void ControladorBala::DesactivarBalas() {
    volverAlPool();
}

void ControladorBala::volverAlPool() {
    // A hit and the time-out may both come in one flight; only the first counts.
    if (!enVuelo_) return;
    enVuelo_ = false;
    // The object is reused, so a time-out left pending after a hit would cut its next flight
    // short.
    cancelInvoke(kTiempoFuera);
    if (controladorPlayerJuego2)
        controladorPlayerJuego2->DevolverBala(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace zibu
