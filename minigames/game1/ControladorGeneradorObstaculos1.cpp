/*
 * Releases obstacles at an interval set by the score, reusing returned ones before copying the
 * template. Each frame update refreshes the level, lets the pool count time and calls instanciar
 * when a spawn is due. ControladorObstaculo1 returns them through Devolver.
 */
#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"

#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorGeneradorObstaculos1::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    controladorGeneradorZiridezod = scene().findFirst<ControladorGeneradorZiridezod>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorGeneradorObstaculos1: the scene has no ControladorMenuJuego");
    if (!plantillaObstaculos) engine().log().error("ControladorGeneradorObstaculos1: no obstacle template");
}

// The divisions are whole, so the values drop in steps: a score of 47 below n5 gives 1.0 - 0.3 =
// 0.7 seconds and a height limit of 1.5 - 0.2 = 1.3. From n5 on both are fixed.
ControladorGeneradorObstaculos1::Nivel ControladorGeneradorObstaculos1::NivelPara(int s, int n5) {
    if (s >= n5) return {0.4f, 1.0f};
    return {1.0f - 0.1f * static_cast<float>(s / 15), 1.5f - 0.1f * static_cast<float>(s / 20)};
}

void ControladorGeneradorObstaculos1::update() {
    if (controladorMenuJuego) {
        const Nivel n =
            NivelPara(controladorMenuJuego->PuntajeLocal(), controladorMenuJuego->nivelesPuntaje[5]);
        limiteAltura = n.limiteAltura;
        tiempoSpaw = n.tiempoSpaw;
    }
    if (pool().avanzar(static_cast<float>(engine().clock().deltaTime), tiempoSpaw)) instanciar();
}

void ControladorGeneradorObstaculos1::instanciar() {
    if (!plantillaObstaculos) return;
    const glm::vec3 aqui = gameObject().worldPosition();
    // A view made of references, so contar on it changes this spawner's own counter and timer.
    PoolObjetos p = pool();
    if (rt::SceneObject* o = p.tomar()) {
        const float altura = engine().random().range(-limiteAltura, limiteAltura);
        // Placed before it is shown, so it does not appear where it was last hidden.
        o->setWorldPosition(aqui + glm::vec3(0.0f, altura, 0.0f));
        o->setActive(true);
        o->setParent(&gameObject());
    } else {
        // A new copy comes at the spawner's own height.
        auto& nuevo = p.copiar(scene(), *plantillaObstaculos);
        nuevo.transform().position = aqui;
        nuevo.transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        nuevo.setActive(true);
    }
    p.contar();
}

void ControladorGeneradorObstaculos1::Devolver(rt::SceneObject& obstaculo) {
    pool().devolver(obstaculo);
}

std::vector<EstadoPool> ControladorGeneradorObstaculos1::estadoPools() const {
    return {{"obstaculos", numObstaculos, listaObstaculos.size(), copias_, maxObstaculos}};
}

}  // namespace zibu
