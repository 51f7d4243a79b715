/*
 * Activation restarts the cell's growth, which runs on a repeating scheduled call until full size,
 * while update keeps the cell upright. Contact with the player hands it back to the spawner, and
 * the deactivation that follows stops any growth still pending. The same object can thus be shown
 * again and again from the pool.
 */
#include "minigames/game4/ControladorCombustible.hpp"

#include <algorithm>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kCrecimiento = "CambiarTamano";
}

void ControladorCombustible::start() {
    controladorGeneradorCombustible = scene().findFirst<ControladorGeneradorCombustible>();
    if (!controladorGeneradorCombustible)
        engine().log().error("ControladorCombustible: the scene has no ControladorGeneradorCombustible");
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorCombustible: the scene has no ControladorMenuJuego");
}

void ControladorCombustible::onEnable() {
    gameObject().transform().scale = glm::vec3(kEscalaAlMostrar);
    tiempoTranscurrido = 0.0f;
    // Cancelling first ensures that a single repeating call is growing the cell.
    cancelInvoke(kCrecimiento);
    invokeRepeating(kCrecimiento, 0.0, kPasoCrecer, [this] { CambiarTamano(); });
}

void ControladorCombustible::onDisable() {
    // Scheduled calls outlive the object's deactivation; a cell picked up mid-growth grows afresh.
    cancelInvoke(kCrecimiento);
}

void ControladorCombustible::CambiarTamano() {
    tiempoTranscurrido += kPasoCrecer;
    const float p = tiempoTranscurrido / kTiempoCrecer;
    // The first step gives 0.1 + 0.9 * 0.01 / 0.3 = 0.13, replacing the 0.5 set on activation;
    // halfway through, the scale is 0.55.
    gameObject().transform().scale = glm::vec3(kEscalaMinima + kCrecer * std::clamp(p, 0.0f, 1.0f));
    if (p >= 1.0f) cancelInvoke(kCrecimiento);
}

void ControladorCombustible::update() {
    // Upright on the planet, whose centre is the world origin.
    rt::SceneObject& o = gameObject();
    juego4::fijarRotacionMundo(o, juego4::desdeHasta(glm::vec3(0.0f, 1.0f, 0.0f), o.worldPosition()));
}

void ControladorCombustible::onTriggerEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() != etiquetas::kPlayer) return;
    // Without a menu controller the loss cannot be ruled out, so the cell stays.
    if (!controladorMenuJuego || controladorMenuJuego->Perder()) return;
    // With no spawner to take it back, the cell just hides.
    if (controladorGeneradorCombustible)
        controladorGeneradorCombustible->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

}  // namespace zibu
