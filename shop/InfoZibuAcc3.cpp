/*
 * Ties the shared item button to slot 3: ownership is read from zibuAccesorio3, and a click writes
 * the number into acc3Seleccion.
 */
#include "shop/InfoZibuAcc3.hpp"

#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

void InfoZibuAcc3::VerAccesorio3Comprado() {
    verComprado(controladorTiendaItems && poseido(controladorTiendaItems->zibuAccesorio3));
}

void InfoZibuAcc3::ClicBoton() {
    if (tiendaItemsSeleccion) seleccionar(tiendaItemsSeleccion->acc3Seleccion);
}

}  // namespace zibu
