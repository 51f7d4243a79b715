/*
 * Lets asteroid carriers out at a pace set by the score. In update the pool is asked whether the
 * interval has run out, a carrier is sent if so, and then the interval for the next frame is
 * worked out. A carrier comes from the free list, or is copied from the template when the list
 * yields none, and MovimientoAsteroide hands it back through Devolver.
 */
#include "minigames/game2/GeneradorAsteroides.hpp"

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/Giros.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void GeneradorAsteroides::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("GeneradorAsteroides: the scene has no ControladorMenuJuego");
    if (!plantillaSpinAsteroide) engine().log().error("GeneradorAsteroides: no carrier template");
    listaAsteroides.clear();
}

float GeneradorAsteroides::Intervalo(float actual, int puntaje) {
    // Score 50 gives 50 / -10 * 0.1 + 1.5 = 1.0 s. A score above 100 gives less than 0.5, which
    // the next call lifts to 0.5; from then on the score no longer counts.
    if (actual <= kTiempoSpawMinimo) return kTiempoSpawMinimo;
    return (static_cast<float>(puntaje) / -10.0f) * 0.1f + kTiempoSpawInicial;
}

void GeneradorAsteroides::update() {
    if (pool().avanzar(static_cast<float>(engine().clock().deltaTime), tiempoSpaw)) instanciar();
    tiempoSpaw = Intervalo(tiempoSpaw, controladorMenuJuego ? controladorMenuJuego->PuntajeLocal() : 0);
}

void GeneradorAsteroides::instanciar() {
    if (!plantillaSpinAsteroide) return;
    const glm::vec3 aqui = gameObject().worldPosition();
    const glm::quat giro = giros::euler({rotacionX, rotacionY, rotacionZ});
    PoolObjetos p = pool();
    if (rt::SceneObject* o = p.tomar()) {
        o->setWorldPosition(aqui);
        giros::fijarRotacionMundo(*o, giro);
        o->setActive(true);
        o->setParent(&gameObject());
    } else {
        rt::SceneObject& nuevo = p.copiar(scene(), *plantillaSpinAsteroide);
        nuevo.setWorldPosition(aqui);
        giros::fijarRotacionMundo(nuevo, giro);
        nuevo.setActive(true);
    }
    p.contar();
}

// The caller must return a carrier once per run; MovimientoAsteroide sees to that with enJuego_.
void GeneradorAsteroides::Devolver(rt::SceneObject& portador) {
    pool().devolver(portador);
}

std::vector<EstadoPool> GeneradorAsteroides::estadoPools() const {
    return {{"asteroides", numAsteroides, listaAsteroides.size(), copias_, maxAsteroides}};
}

}  // namespace zibu
