/*
 * Assembles the home scene from content files. The new-game values are read before any object is
 * created, then applied to the pet and the inventory. Sound comes before the interface, because it
 * registers the mixer parameters and creates the sound component that the menu controllers look up
 * in their start().
 */
#include "home/EscenaPrincipal.hpp"

#include <nlohmann/json.hpp>

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "core/Etiquetas.hpp"
#include "home/InterfazPrincipal.hpp"
#include "home/VistasPanelJuegos.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "scenes/EscenasInicio.hpp"
#include "shared/NuevoJuego.hpp"

namespace zibu {

void construirPartePrincipal(rt::Scene& escena) {
    const auto& carpeta = escena.engine().contentFolder();
    const auto nuevo = NuevoJuego::leer(rt::loadContent(carpeta, "nuevo_juego.json"),
                                        rt::loadContent(carpeta, "catalogo.json"));
    agregarControladorGeneral(escena);

    auto& zibu = escena.createObject("Zibu");
    zibu.setTag(etiquetas::kPlayer);
    // Gives the pet its starting values, with the language taken from the system.
    nuevo.aplicar(zibu.addComponent<ControladorChZibu>(), ControladorChZibu::IdiomaDelSistema());

    nuevo.aplicar(escena.createObject("ControladorTiendaItems").addComponent<ControladorTiendaItems>());

    construirSonidoPrincipal(escena, rt::loadContent(carpeta, "sonidos_principal.json"));
    construirInterfazPrincipal(escena, rt::loadContent(carpeta, "textos_principal.json"));
    escena.createObject("VistasPanelJuegos").addComponent<VistasPanelJuegos>();
}

}  // namespace zibu
