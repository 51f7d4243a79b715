/*
 * Each frame, compares the selected item's prices with the pet's stars and moons, then colours the
 * buy face and switches between the hint and the shortage text. Nothing is stored between frames,
 * so a purchase or a new selection shows at the next update.
 */
#include "shop/AvisoCompra.hpp"

#include <algorithm>

#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "shop/ControladorUITienda.hpp"
#include "shop/TiendaItemsSeleccion.hpp"

namespace zibu {

namespace {
// Replaces each occurrence of both marks. The search restarts from the beginning yet ends, since
// the digits put in can never form a mark.
std::string rellenar(std::string s, std::int32_t n, std::int32_t g) {
    for (auto [clave, valor] : {std::pair<std::string, std::int32_t>{"{n}", n}, {"{g}", g}})
        for (auto p = s.find(clave); p != std::string::npos; p = s.find(clave))
            s.replace(p, clave.size(), std::to_string(valor));
    return s;
}
}  // namespace

void AvisoCompra::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
}

void AvisoCompra::update() {
    if (!cara || !tiendaItemsSeleccion || !controladorUITienda || !controladorChZibu) return;
    const Categoria c = controladorUITienda->SeccionActual();
    if (c == Categoria::Ninguna) return;
    const std::int32_t s = *tiendaItemsSeleccion->Seleccion(c);
    const auto t = tiendaItemsSeleccion->TablasDe(c);
    const std::int32_t p1 = TiendaItemsSeleccion::Entrada(t.precio1, s);
    const std::int32_t p2 = TiendaItemsSeleccion::Entrada(t.precio2, s);
    const std::int32_t g = TiendaItemsSeleccion::Entrada(t.grado, s);
    const auto& z = *controladorChZibu;
    // A grade outside the moon list counts as owning none.
    const std::int32_t lunas = g >= 0 && static_cast<std::size_t>(g) < z.zibuLunas.size()
                                   ? z.zibuLunas[static_cast<std::size_t>(g)]
                                   : 0;
    const std::int32_t faltaEstrellas = std::max(0, p1 - z.zibuDinero);
    // Grade 0 or below never reports missing moons.
    const std::int32_t faltaLunas = g > 0 ? std::max(0, p2 - lunas) : 0;
    const bool alcanza = faltaEstrellas == 0 && faltaLunas == 0;
    cara->color = alcanza ? colorListo : colorFalta;
    if (ayuda) ayuda->setActive(alcanza);
    if (!falta) return;
    falta->gameObject().setActive(!alcanza);
    if (alcanza) return;
    const std::size_t idioma = z.seleccionIdioma > 0 ? static_cast<std::size_t>(z.seleccionIdioma) : 0;
    // Stars are reported first: price 50 with 30 held says 20, even if moons are short too.
    const auto& tabla = faltaEstrellas > 0 ? faltanEstrellas : faltanLunas;
    if (tabla.empty()) return;
    falta->text = rellenar(tabla[std::min(idioma, tabla.size() - 1)],
                           faltaEstrellas > 0 ? faltaEstrellas : faltaLunas, g);
}

}  // namespace zibu
