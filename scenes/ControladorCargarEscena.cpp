#include "scenes/ControladorCargarEscena.hpp"

#include "platform/runtime/Engine.hpp"
#include "scenes/CargadorNivel.hpp"

namespace zibu {

void ControladorCargarEscena::EscenaPrincipal() {
    CargadorNivel::CargarNivel(engine(), "Principal");
}
void ControladorCargarEscena::EscenaJuego1() {
    CargadorNivel::CargarNivel(engine(), "Juego_01");
}
void ControladorCargarEscena::EscenaJuego2() {
    CargadorNivel::CargarNivel(engine(), "Juego_02");
}

}  // namespace zibu
