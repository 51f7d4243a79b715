/*
 * Passes a fixed scene name from each button method to CargadorNivel::CargarNivel, so the player
 * gets there by way of the transition scene.
 */
#include "scenes/ControladorCargarEscena.hpp"

#include "core/NombresEscenas.hpp"
#include "platform/runtime/Engine.hpp"
#include "scenes/CargadorNivel.hpp"

namespace zibu {

void ControladorCargarEscena::EscenaPrincipal() {
    CargadorNivel::CargarNivel(engine(), kEscenaPrincipal);
}
void ControladorCargarEscena::EscenaJuego1() {
    CargadorNivel::CargarNivel(engine(), kEscenaJuego01);
}
void ControladorCargarEscena::EscenaJuego2() {
    CargadorNivel::CargarNivel(engine(), kEscenaJuego02);
}

}  // namespace zibu
