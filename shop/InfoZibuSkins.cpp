/*
 * Checks a skin's ownership against zibuSkins, a missing controller counting as not owned, and
 * selects it through skinSeleccion.
 */
#include "shop/InfoZibuSkins.hpp"

#include "core/ControladorTiendaItems.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

void InfoZibuSkins::VerSkinsComprado() {
    verComprado(controladorTiendaItems && poseido(controladorTiendaItems->zibuSkins));
}

void InfoZibuSkins::ClicBoton() {
    if (tiendaItemsSeleccion) seleccionar(tiendaItemsSeleccion->skinSeleccion);
}

}  // namespace zibu
