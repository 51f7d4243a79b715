/*
 * Ties the shared item button to foods, where owned means a held count above zero, and a click
 * writes alimentoSeleccion.
 */
#include "shop/InfoZibuAlimentos.hpp"

#include "core/ControladorTiendaItems.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

void InfoZibuAlimentos::VerAlimentoComprado() {
    bool tiene = false;
    if (controladorTiendaItems) {
        const auto& c = controladorTiendaItems->cantidadAlimentos;
        // A number outside the list counts as not held.
        tiene = numero >= 0 && static_cast<std::size_t>(numero) < c.size() &&
                c[static_cast<std::size_t>(numero)] > 0;
    }
    verComprado(tiene);
}

void InfoZibuAlimentos::ClicBoton() {
    if (tiendaItemsSeleccion) seleccionar(tiendaItemsSeleccion->alimentoSeleccion);
}

}  // namespace zibu
