/*
 * Does for the shop what the player's counterpart does for the pet: owned items and food counts go
 * from component to record to bytes on saving, and from bytes to a record on loading. The
 * component is only read here, never changed.
 */
#include "core/AdministradorDatosTienda.hpp"

#include "core/ArchivoGuardado.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

DatosTienda AdministradorDatosTienda::desde(const ControladorTiendaItems& t) {
    DatosTienda d;
    d.zibuSkins = t.zibuSkins;
    d.zibuAccesorio1 = t.zibuAccesorio1;
    d.zibuAccesorio2 = t.zibuAccesorio2;
    d.zibuAccesorio3 = t.zibuAccesorio3;
    d.cantidadAlimentos = t.cantidadAlimentos;
    return d;
}

bool AdministradorDatosTienda::GuardarDatosTienda(const ControladorTiendaItems& tienda) {
    const auto bytes = escribirDatosTienda(desde(tienda));
    return archivo_guardado::escribir(tienda.engine(), kArchivo, bytes);
}

std::optional<DatosTienda> AdministradorDatosTienda::CargarDatosTienda(rt::Engine& engine) {
    auto bytes = archivo_guardado::leer(engine, kArchivo);
    if (!bytes) return std::nullopt;
    auto lectura = leerDatosTienda(*bytes);
    // Checked before the record is used; the reason for the failure goes to the file layer, not to
    // the caller.
    if (!lectura.datos) {
        archivo_guardado::rechazar(engine, kArchivo, lectura.error);
        return std::nullopt;
    }
    // The explicit move is needed because a member of a local is not moved implicitly on return;
    // without it the lists would be copied.
    return std::move(lectura.datos);
}

}  // namespace zibu
