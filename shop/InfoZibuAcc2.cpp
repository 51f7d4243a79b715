/*
 * Ties the shared item button to slot 2: ownership is read from zibuAccesorio2, and a click writes
 * the number into acc2Seleccion.
 */
#include "shop/InfoZibuAcc2.hpp"

#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

void InfoZibuAcc2::VerAccesorio2Comprado() {
    verComprado(controladorTiendaItems && poseido(controladorTiendaItems->zibuAccesorio2));
}

void InfoZibuAcc2::ClicBoton() {
    if (tiendaItemsSeleccion) seleccionar(tiendaItemsSeleccion->acc2Seleccion);
}

}  // namespace zibu
