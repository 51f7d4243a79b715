/*
 * Ties the shared item button to slot 1: ownership is read from zibuAccesorio1, and a click writes
 * acc1Seleccion.
 */
#include "shop/InfoZibuAcc1.hpp"

#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

void InfoZibuAcc1::VerAccesorio1Comprado() {
    verComprado(controladorTiendaItems && poseido(controladorTiendaItems->zibuAccesorio1));
}

void InfoZibuAcc1::ClicBoton() {
    if (tiendaItemsSeleccion) seleccionar(tiendaItemsSeleccion->acc1Seleccion);
    // Set both ways, so choosing an item without noAntenas shows part 0 again.
    if (tiendaItemsSeleccion && !tiendaItemsSeleccion->zibuPartes.empty() &&
        tiendaItemsSeleccion->zibuPartes[0])
        tiendaItemsSeleccion->zibuPartes[0]->setActive(!noAntenas);
}

}  // namespace zibu
