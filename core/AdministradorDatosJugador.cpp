/*
 * Moves the player's state between the live component and its save file: saving copies the
 * component into a plain record, encodes it and hands the bytes to the file layer. Loading runs
 * the other way but stops at the record, leaving the caller to apply it.
 */
#include "core/AdministradorDatosJugador.hpp"

#include "core/ArchivoGuardado.hpp"
#include "core/ControladorChZibu.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

// Copied field by field: a field added to the record but not here would be saved with its default
// value.
DatosJugador AdministradorDatosJugador::desde(const ControladorChZibu& p) {
    DatosJugador d;
    d.zibuSalud = p.zibuSalud;
    d.zibuAlimentacion = p.zibuAlimentacion;
    d.zibuEstamina = p.zibuEstamina;
    d.zibuDinero = p.zibuDinero;
    d.zibuLunas = p.zibuLunas;
    d.seleccionIdioma = p.seleccionIdioma;
    d.seleccionZibuSkin = p.seleccionZibuSkin;
    d.seleccionZibuAccesorio1 = p.seleccionZibuAccesorio1;
    d.seleccionZibuAccesorio2 = p.seleccionZibuAccesorio2;
    d.seleccionZibuAccesorio3 = p.seleccionZibuAccesorio3;
    d.zibuAntenas = p.zibuAntenas;
    d.dormir = p.dormir;
    return d;
}

bool AdministradorDatosJugador::GuardarDatosJugador(const ControladorChZibu& player) {
    const auto bytes = escribirDatosJugador(desde(player));
    return archivo_guardado::escribir(player.engine(), kArchivo, bytes);
}

std::optional<DatosJugador> AdministradorDatosJugador::CargarDatosJugador(rt::Engine& engine) {
    auto bytes = archivo_guardado::leer(engine, kArchivo);
    if (!bytes) return std::nullopt;
    auto lectura = leerDatosJugador(*bytes);
    // Bytes that do not decode are reported with the decoder's error, yet the caller gets the same
    // empty result as for a failed read.
    if (!lectura.datos) {
        archivo_guardado::rechazar(engine, kArchivo, lectura.error);
        return std::nullopt;
    }
    return std::move(lectura.datos);
}

}  // namespace zibu
