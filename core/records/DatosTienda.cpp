/*
 * Turns the shop record into the bytes of a save and back again. Both directions pair each field
 * with a member of the same name, so a field that is added or renamed has to change in both
 * functions.
 */
#include "core/records/DatosTienda.hpp"

#include "core/nrbf/Reader.hpp"
#include "core/records/RecordFields.hpp"

namespace zibu {

namespace {
constexpr std::string_view kClase = "DatosTienda";
}

std::vector<std::uint8_t> escribirDatosTienda(const DatosTienda& datos, std::string_view libreria) {
    using namespace records;
    return writeRecord({std::string(kClase),
                        std::string(libreria),
                        {
                            boolArrayMember("zibuSkins", datos.zibuSkins),
                            boolArrayMember("zibuAccesorio1", datos.zibuAccesorio1),
                            boolArrayMember("zibuAccesorio2", datos.zibuAccesorio2),
                            boolArrayMember("zibuAccesorio3", datos.zibuAccesorio3),
                            int32ArrayMember("cantidadAlimentos", datos.cantidadAlimentos),
                        }});
}

LecturaTienda leerDatosTienda(std::span<const std::uint8_t> bytes) {
    const auto document = nrbf::readStream(bytes);
    // The field reader below keeps a reference to the decoded document, so a stream that does not
    // decode ends here.
    if (!document) return {std::nullopt, document.error};

    records::FieldReader campos(*document.value, kClase);
    DatosTienda datos;
    datos.zibuSkins = campos.boolArray("zibuSkins");
    datos.zibuAccesorio1 = campos.boolArray("zibuAccesorio1");
    datos.zibuAccesorio2 = campos.boolArray("zibuAccesorio2");
    datos.zibuAccesorio3 = campos.boolArray("zibuAccesorio3");
    datos.cantidadAlimentos = campos.int32Array("cantidadAlimentos");
    // One check after the five reads is enough, because the reader keeps its first failure.
    // Without it, a failed read would look like a null array, as both come back as nullopt.
    if (campos.failed()) return {std::nullopt, campos.error()};
    return {std::move(datos), {}};
}

}  // namespace zibu
