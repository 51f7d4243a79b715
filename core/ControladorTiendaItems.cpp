/*
 * Fills the scene-sized ownership arrays from the shop save on awake and writes them back on
 * request. start then marks the first skin and the first accessory of each list as owned; it has
 * to come after loading, which could otherwise put a saved false back in that place.
 */
#include "core/ControladorTiendaItems.hpp"

#include "core/AdministradorDatosTienda.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

namespace {

// Copies the saved entries that fit. A save from a larger catalogue keeps its extra entries out
// (logged) rather than failing, so the arrays after it still load and the next save keeps them.
template <class T, class U>
void copiar(const char* nombre, const std::optional<std::vector<U>>& guardado, std::vector<T>& destino,
            rt::Log& log) {
    if (!guardado) return;
    // With 3 saved entries and 5 in the scene, entries 3 and 4 keep the scene's values.
    const std::size_t n = std::min(guardado->size(), destino.size());
    for (std::size_t i = 0; i < n; ++i) destino[i] = static_cast<T>((*guardado)[i]);
    if (guardado->size() > destino.size()) {
        log.warning(std::string("tienda.zibu: ") + nombre + " tiene " + std::to_string(guardado->size()) +
                    " entradas y la escena " + std::to_string(destino.size()) + "; se ignoran las sobrantes");
    }
}

void asegurarPrimero(std::vector<bool>& v) {
    if (!v.empty()) v[0] = true;
}

}  // namespace

void ControladorTiendaItems::awake() {
    CargarDatosItems();
}

void ControladorTiendaItems::start() {
    asegurarPrimero(zibuSkins);
    asegurarPrimero(zibuAccesorio1);
    asegurarPrimero(zibuAccesorio2);
    asegurarPrimero(zibuAccesorio3);
}

void ControladorTiendaItems::CargarDatosItems() {
    auto datos = AdministradorDatosTienda::CargarDatosTienda(engine());
    if (!datos) return;
    auto& log = engine().log();
    copiar("zibuSkins", datos->zibuSkins, zibuSkins, log);
    copiar("zibuAccesorio1", datos->zibuAccesorio1, zibuAccesorio1, log);
    copiar("zibuAccesorio2", datos->zibuAccesorio2, zibuAccesorio2, log);
    copiar("zibuAccesorio3", datos->zibuAccesorio3, zibuAccesorio3, log);
    // The older layout is recognised by length alone. With a limit of 5 and 6 foods in the scene,
    // a saved {2, 0, 1, 0, 3} becomes {0, 2, 0, 1, 0, 3}; a list of 6 is over the limit and is not
    // shifted again.
    if (auto& c = datos->cantidadAlimentos;
        c && !c->empty() && c->size() <= alimentosAntesDeReservar && c->size() < cantidadAlimentos.size()) {
        // The shift is made on the loaded list before copiar runs, so the counts reach the scene's
        // array already in their new places.
        c->insert(c->begin(), 0);
        log.info(
            "tienda.zibu: cantidadAlimentos de antes de la comida 0 reservada; cada comida sube un lugar");
    }
    copiar("cantidadAlimentos", datos->cantidadAlimentos, cantidadAlimentos, log);
    log.info("Datos Cargados Items");
}

bool ControladorTiendaItems::GuardarDatosItems() {
    if (!AdministradorDatosTienda::GuardarDatosTienda(*this)) return false;
    engine().log().info("Datos guardados Items");
    return true;
}

}  // namespace zibu
