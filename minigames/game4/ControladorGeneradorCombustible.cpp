#include "minigames/game4/ControladorGeneradorCombustible.hpp"

#include <algorithm>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorGeneradorCombustible::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorGeneradorCombustible: the scene has no ControladorMenuJuego");
    if (!plantillaPuntaje) engine().log().error("ControladorGeneradorCombustible: no fuel cell template");
    if (posicionBaterias.empty())
        engine().log().error("ControladorGeneradorCombustible: no places for cells");
    listaPuntajes.clear();
}

void ControladorGeneradorCombustible::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    // The timer runs at double speed: with an interval of 2, a cell a second.
    tiempoUltimoSpaw += dt;
    if (pool().avanzar(dt, tiempoSpaw)) instanciar();
}

void ControladorGeneradorCombustible::instanciar() {
    if (!plantillaPuntaje || posicionBaterias.empty()) return;
    const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(posicionBaterias.size()));
    const glm::vec3 punto = gameObject().worldPosition() + posicionBaterias[static_cast<std::size_t>(i)];
    // A taken place is skipped; the timer is not reset, so the next frame draws again.
    if (!engine().subsystem<rt::Physics>().overlapSphere(punto, kRadioLibre).empty()) return;
    PoolObjetos p = pool();
    if (rt::SceneObject* o = p.tomar()) {
        o->setWorldPosition(punto);
        o->setActive(true);
        o->setParent(&gameObject());
    } else {
        rt::SceneObject& nueva = p.copiar(scene(), *plantillaPuntaje);
        nueva.setWorldPosition(punto);
        juego4::fijarRotacionMundo(nueva, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        nueva.setActive(true);
    }
    p.contar();
}

void ControladorGeneradorCombustible::Devolver(rt::SceneObject& celda) {
    // The rover's body and its trigger volume can both reach a cell in one physics step.
    if (!celda.activeSelf()) return;
    pool().devolver(celda);
    numPuntajes = std::max(numPuntajes, 0);
}

std::vector<EstadoPool> ControladorGeneradorCombustible::estadoPools() const {
    return {{"combustible", numPuntajes, listaPuntajes.size(), copias_, maxPuntajes}};
}

}  // namespace zibu
