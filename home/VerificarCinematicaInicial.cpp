#include "home/VerificarCinematicaInicial.hpp"

#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void VerificarCinematicaInicial::start() {
    // Without a cinematic to show (its content could not be read) the menu is the only way in.
    bool& pendiente = engine().subsystem<CinematicaDeLaPartida>().cinematica;
    const bool mostrar = pendiente && cinematicaInicial;
    pendiente = false;
    if (cinematicaInicial) cinematicaInicial->setActive(mostrar);
    if (menuPrincipal) menuPrincipal->setActive(!mostrar);
}

}  // namespace zibu
