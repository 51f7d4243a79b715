/*
 * Loads the saved language in awake() and leaves for the main scene, either at once through
 * cargarNivel() or after tiempoEspera seconds through the tiempoIntro() routine.
 * ControladorAutentificador starts that same routine after a sign-in.
 */
#include "scenes/ControladorIntro.hpp"

#include "core/AdministradorDatosJugador.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/runtime/Engine.hpp"
#include "scenes/CargadorNivel.hpp"

namespace zibu {

void ControladorIntro::awake() {
    CargarDatosZibu();
}

void ControladorIntro::CargarDatosZibu() {
    auto datos = AdministradorDatosJugador::CargarDatosJugador(engine());
    // Without saved data, seleccionIdioma keeps its default of 0.
    if (!datos) return;
    seleccionIdioma = ControladorChZibu::IdiomaValido(datos->seleccionIdioma, engine().log());
    engine().log().info("Datos Cargados Zibu");
}

void ControladorIntro::cargarNivel() {
    CargadorNivel::CargarNivel(engine(), kEscenaPrincipal);
}

void ControladorIntro::activarAutentificador() {
    cargarNivel();
}

void ControladorIntro::despuesInicioSesion() {
    startRoutine("tiempoIntro", tiempoIntro());
}

rt::Routine ControladorIntro::tiempoIntro() {
    co_await rt::WaitSeconds{tiempoEspera};
    CargadorNivel::CargarNivel(engine(), kEscenaPrincipal);
}

void ControladorIntro::cancelarInicioSesion() {
    engine().log().info("Cancelando inicio de sesión");
    // Ends every routine of this component, including a countdown the sign-in panel started.
    stopAllRoutines();
}

}  // namespace zibu
