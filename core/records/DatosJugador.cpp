/*
 * Converts the player record to and from its stream, matching fields by member name. Writing pairs
 * each field with its name and passes the list to writeRecord; reading decodes the whole stream
 * first, then fetches the fields through one FieldReader. The names are spelled out separately in
 * both functions, so a field added or renamed in one needs the same change in the other.
 */
#include "core/records/DatosJugador.hpp"

#include "core/nrbf/Reader.hpp"
#include "core/records/RecordFields.hpp"

namespace zibu {

namespace {
// Shared by writing and reading, so both sides use the same class name.
constexpr std::string_view kClase = "DatosJugador";
}

std::vector<std::uint8_t> escribirDatosJugador(const DatosJugador& datos, std::string_view libreria) {
    using namespace records;
    return writeRecord({std::string(kClase),
                        std::string(libreria),
                        {
                            int32Member("zibuSalud", datos.zibuSalud),
                            int32Member("zibuAlimentacion", datos.zibuAlimentacion),
                            int32Member("zibuEstamina", datos.zibuEstamina),
                            int32Member("zibuDinero", datos.zibuDinero),
                            int32ArrayMember("zibuLunas", datos.zibuLunas),
                            int32Member("seleccionIdioma", datos.seleccionIdioma),
                            int32Member("seleccionZibuSkin", datos.seleccionZibuSkin),
                            int32Member("seleccionZibuAccesorio1", datos.seleccionZibuAccesorio1),
                            int32Member("seleccionZibuAccesorio2", datos.seleccionZibuAccesorio2),
                            int32Member("seleccionZibuAccesorio3", datos.seleccionZibuAccesorio3),
                            boolMember("zibuAntenas", datos.zibuAntenas),
                            boolMember("dormir", datos.dormir),
                        }});
}

LecturaJugador leerDatosJugador(std::span<const std::uint8_t> bytes) {
    const auto document = nrbf::readStream(bytes);
    // Stops here with the decoder's own message, because dereferencing the empty value below would
    // be undefined.
    if (!document) return {std::nullopt, document.error};

    records::FieldReader campos(*document.value, kClase);
    DatosJugador datos;
    datos.zibuSalud = campos.int32("zibuSalud");
    datos.zibuAlimentacion = campos.int32("zibuAlimentacion");
    datos.zibuEstamina = campos.int32("zibuEstamina");
    datos.zibuDinero = campos.int32("zibuDinero");
    datos.zibuLunas = campos.int32Array("zibuLunas");
    datos.seleccionIdioma = campos.int32("seleccionIdioma");
    datos.seleccionZibuSkin = campos.int32("seleccionZibuSkin");
    datos.seleccionZibuAccesorio1 = campos.int32("seleccionZibuAccesorio1");
    datos.seleccionZibuAccesorio2 = campos.int32("seleccionZibuAccesorio2");
    datos.seleccionZibuAccesorio3 = campos.int32("seleccionZibuAccesorio3");
    datos.zibuAntenas = campos.boolean("zibuAntenas");
    datos.dormir = campos.boolean("dormir");
    // Checked once, after all the fields have been requested, instead of after each call. Until
    // this passes, datos may hold values from a failed read, so it is dropped and only the error
    // is returned.
    if (campos.failed()) return {std::nullopt, campos.error()};
    return {std::move(datos), {}};
}

}  // namespace zibu
