/*
 * Puts balloons on free spots at a pace tied to the ball's speed. update lets the pool's timer run
 * against the interval from the frame before, calls instanciar when it is due, and then reads the
 * ball again for the next interval. Balloons come from the free list or as copies of the template,
 * and ControladorGlobos gives them back through Devolver.
 */
#include "minigames/game3/ControladorGeneradorGlobos.hpp"

#include <algorithm>
#include <limits>

#include "minigames/game3/ControladorBall.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorGeneradorGlobos::start() {
    controladorBall = scene().findFirst<ControladorBall>();
    if (!controladorBall)
        engine().log().error("ControladorGeneradorGlobos: the scene has no ControladorBall");
    if (!plantillaGlobos) engine().log().error("ControladorGeneradorGlobos: no balloon template");
    if (posicionGlobos.empty()) engine().log().error("ControladorGeneradorGlobos: no balloon spots");
    listaGlobos.clear();
}

float ControladorGeneradorGlobos::Intervalo(float actual, const ControladorBall* ball) {
    float t = actual <= kTiempoSpawMinimo ? kTiempoSpawMinimo : actual;
    // A ball standing still (burst) brings no more balloons.
    if (ball) t = ball->velocidad > 0.0f ? kPaso / ball->velocidad : std::numeric_limits<float>::infinity();
    return t;
}

void ControladorGeneradorGlobos::update() {
    if (pool().avanzar(static_cast<float>(engine().clock().deltaTime), tiempoSpaw)) instanciar();
    tiempoSpaw = Intervalo(tiempoSpaw, controladorBall);
}

void ControladorGeneradorGlobos::instanciar() {
    // An empty spot list must stop here, since the draw below needs at least one index to choose
    // from.
    if (!plantillaGlobos || posicionGlobos.empty()) return;
    const auto i = engine().random().rangeInt(0, static_cast<std::int32_t>(posicionGlobos.size()));
    // The offset is added as it stands: turning or scaling the spawner does not move its spots.
    const glm::vec3 punto = gameObject().worldPosition() + posicionGlobos[static_cast<std::size_t>(i)];
    // A taken spot is skipped; the timer keeps running, so the next frame draws another.
    if (!engine().subsystem<rt::Physics>().overlapSphere(punto, kRadioLibre).empty()) return;
    PoolObjetos p = pool();
    if (rt::SceneObject* o = p.tomar()) {
        o->setWorldPosition(punto);
        o->setActive(true);
        o->setParent(&gameObject());
    } else {
        rt::SceneObject& nuevo = p.copiar(scene(), *plantillaGlobos);
        nuevo.setWorldPosition(punto);
        const glm::quat sinGiro(1.0f, 0.0f, 0.0f, 0.0f);
        // The parent's inverse rotation cancels the parent's own, so a new balloon stands
        // unrotated in the world whatever it hangs from.
        nuevo.transform().rotation = nuevo.parent() ? glm::inverse(nuevo.parent()->worldRotation()) : sinGiro;
        nuevo.setActive(true);
    }
    // Reached only when a balloon was really placed; a taken spot leaves the count alone.
    p.contar();
}

void ControladorGeneradorGlobos::Devolver(rt::SceneObject& globo) {
    // The ball and the collectible can both reach a balloon in one physics step.
    if (!globo.activeSelf()) return;
    pool().devolver(globo);
    // NumGlobos can set the count while balloons are out, so a return could take it below zero; it
    // is held at 0.
    numGlobos = std::max(numGlobos, 0);
}

std::vector<EstadoPool> ControladorGeneradorGlobos::estadoPools() const {
    return {{"globos", numGlobos, listaGlobos.size(), copias_, maxGlobos}};
}

}  // namespace zibu
