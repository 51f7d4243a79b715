#include "app/EscenaPrincipal.hpp"

#include "core/NombresEscenas.hpp"
#include "home/CinematicaInicial.hpp"
#include "home/EscenaPrincipal.hpp"
#include "home/Escenario.hpp"
#include "minigames/common/PanelJuegos.hpp"
#include "pet/EscenaMascota.hpp"
#include "platform/runtime/Engine.hpp"
#include "shop/EscenaTienda.hpp"

namespace zibu {

void construirEscenaPrincipal(rt::Scene& escena) {
    construirPartePrincipal(escena);
    construirEscenario(escena);
    construirMascota(escena);
    construirTienda(escena);
    construirPanelJuegos(escena);
    // Last: it takes the camera and the home menu the parts above made.
    construirCinematicaInicial(escena);
}

void registrarEscenaPrincipal(rt::Engine& engine) {
    engine.registerScene(kEscenaPrincipal, construirEscenaPrincipal);
}

}  // namespace zibu
