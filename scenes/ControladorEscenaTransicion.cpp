/*
 * Waits a second, then loads the scene named in CargadorNivel::seleccionNivel, with the main scene
 * as fallback.
 */
#include "scenes/ControladorEscenaTransicion.hpp"

#include "core/NombresEscenas.hpp"
#include "platform/runtime/Engine.hpp"
#include "scenes/CargadorNivel.hpp"

namespace zibu {

void ControladorEscenaTransicion::start() {
    // Drops whatever time scale the previous scene left.
    engine().clock().timeScale = 1.0;
    startRoutine("IniciarCarga", IniciarCarga(CargadorNivel::seleccionNivel));
}

// Taken by value, so the coroutine keeps its own copy of the name across suspensions.
rt::Routine ControladorEscenaTransicion::IniciarCarga(std::string nivel) {
    co_await rt::WaitSeconds{1.0};
    auto op = engine().loadSceneAsync(nivel);
    // A destination that cannot be loaded must not leave the player in this scene for good.
    if (op->failed && nivel != kEscenaPrincipal) {
        engine().log().error("No se pudo cargar la escena '" + nivel + "'; se vuelve a " + kEscenaPrincipal);
        op = engine().loadSceneAsync(kEscenaPrincipal);
    }
    // Reached with a failure only when the main scene itself cannot be loaded, so there is no
    // further fallback.
    if (op->failed) {
        engine().log().error("No se pudo cargar la escena " + kEscenaPrincipal);
        co_return;
    }
    while (!op->isDone && !op->failed) co_await rt::NextFrame{};
}

}  // namespace zibu
