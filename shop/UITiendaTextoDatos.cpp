/*
 * Writes the shop's labels from state that other components hold: the pet controller's totals, the
 * catalogue's selections and tables, and the item controller's food counts. start looks those
 * components up, and the writers return early while one they need is null. Totals, prices and the
 * food count are rewritten on every update; the name is written on enable, on a change of section,
 * or on a direct call to NombreItems.
 */
#include "shop/UITiendaTextoDatos.hpp"

#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/InfoZibuItem.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

namespace {

// A label that is not set is skipped.
void escribir(rt::Text* t, std::string s) {
    if (t) t->text = std::move(s);
}

}  // namespace

void UITiendaTextoDatos::start() {
    auto& e = scene();
    tiendaItemsSeleccion = e.findFirst<TiendaItemsSeleccion>();
    controladorTiendaItems = e.findFirst<ControladorTiendaItems>();
    controladorUITienda = e.findFirst<ControladorUITienda>();
    controladorChZibu = e.findFirst<ControladorChZibu>();
}

void UITiendaTextoDatos::onEnable() {
    NombreItems();
}

void UITiendaTextoDatos::update() {
    // The name also follows a change of section that no tab made: the shop's first opening (its
    // first enable comes before anything is found) and the home menu's shortcut to the foods.
    const Categoria c = controladorUITienda ? controladorUITienda->SeccionActual(true) : Categoria::Ninguna;
    // A new selection inside the same section does not pass this test, so the name follows it only
    // through a call to NombreItems. The field starts as Ninguna, so the first real section counts
    // as a change.
    if (c != seccionNombrada_) {
        seccionNombrada_ = c;
        NombreItems();
    }
    Dinero();
    Luna();
    CantidadAlimentos();
}

void UITiendaTextoDatos::Dinero() {
    if (!controladorChZibu) return;
    escribir(textoDineroTotal, std::to_string(controladorChZibu->zibuDinero));
    if (!controladorUITienda || !tiendaItemsSeleccion) return;
    const Categoria c = controladorUITienda->SeccionActual();
    // Seleccion's pointer is dereferenced below without a check, so it must be asked for a real
    // category. Without one the price keeps its last text.
    if (c == Categoria::Ninguna) return;
    escribir(textoPrecio1,
             std::to_string(TiendaItemsSeleccion::Entrada(tiendaItemsSeleccion->TablasDe(c).precio1,
                                                          *tiendaItemsSeleccion->Seleccion(c))));
}

void UITiendaTextoDatos::Luna() {
    if (!controladorChZibu || !controladorUITienda || !tiendaItemsSeleccion) return;
    const Categoria c = controladorUITienda->SeccionActual();
    if (c == Categoria::Ninguna) return;
    const std::int32_t s = *tiendaItemsSeleccion->Seleccion(c);
    const auto t = tiendaItemsSeleccion->TablasDe(c);
    // Grade 0 is never shown to the player: an item without a moon price shows the grade-1 count.
    const std::int32_t g = TiendaItemsSeleccion::Entrada(t.grado, s);
    const auto& lunas = controladorChZibu->zibuLunas;
    // Grade 0 reads lunas[1] and grade 2 reads lunas[2]; the price below still comes from the
    // item's own entry.
    const std::int32_t mostrada = g == 0 ? 1 : g;
    escribir(textoLunasTotal, std::to_string(TiendaItemsSeleccion::Entrada(&lunas, mostrada)));
    escribir(textoPrecio2, std::to_string(TiendaItemsSeleccion::Entrada(t.precio2, s)));
}

void UITiendaTextoDatos::CantidadAlimentos() {
    if (!controladorTiendaItems || !tiendaItemsSeleccion) return;
    escribir(textoCantidadAlimento,
             "x" + std::to_string(TiendaItemsSeleccion::Entrada(&controladorTiendaItems->cantidadAlimentos,
                                                                tiendaItemsSeleccion->alimentoSeleccion)));
}

void UITiendaTextoDatos::NombreItems() {
    if (!controladorUITienda || !tiendaItemsSeleccion) return;
    const Categoria c = controladorUITienda->SeccionActual(true);
    if (c == Categoria::Ninguna) return;
    // Boton gives null for a selection outside the list, and the old name then stays. Language 0
    // is used until the pet controller is found.
    const InfoZibuItem* b = tiendaItemsSeleccion->Boton(c, *tiendaItemsSeleccion->Seleccion(c));
    if (b) escribir(textoNombreItems, b->Nombre(controladorChZibu ? controladorChZibu->seleccionIdioma : 0));
}

}  // namespace zibu
