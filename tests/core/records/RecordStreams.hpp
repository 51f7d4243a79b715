#pragma once

// Hand-built save files for the record tests.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/DatosJugador.hpp"
#include "tests/core/nrbf/StreamBytes.hpp"

namespace zibu::fixture {

using nrbf::fixture::Bytes;
using nrbf::fixture::Field;
using nrbf::fixture::le32;

// The worked example: all needs 100, 250 stars, moons (0, 3, 0, 1, 0, 0), language 1, skin 2.
inline DatosJugador ejemploJugador() {
    DatosJugador datos;
    datos.zibuSalud = datos.zibuAlimentacion = datos.zibuEstamina = 100;
    datos.zibuDinero = 250;
    datos.zibuLunas = std::vector<std::int32_t>{0, 3, 0, 1, 0, 0};
    datos.seleccionIdioma = 1;
    datos.seleccionZibuSkin = 2;
    return datos;
}

inline Field int32Field(std::string name, std::int32_t value) {
    return {std::move(name), 0, {8}, le32(value)};
}
inline Field boolField(std::string name, std::uint8_t value) {
    return {std::move(name), 0, {1}, {value}};
}

// The members of the worked example in file order; zibuLunas references object 3.
inline std::vector<Field> jugadorFields() {
    return {
        int32Field("zibuSalud", 100),
        int32Field("zibuAlimentacion", 100),
        int32Field("zibuEstamina", 100),
        int32Field("zibuDinero", 250),
        {"zibuLunas", 7, {8}, Bytes().u8(9).i32(3)},
        int32Field("seleccionIdioma", 1),
        int32Field("seleccionZibuSkin", 2),
        int32Field("seleccionZibuAccesorio1", 0),
        int32Field("seleccionZibuAccesorio2", 0),
        int32Field("seleccionZibuAccesorio3", 0),
        boolField("zibuAntenas", 1),
        boolField("dormir", 0),
    };
}

// The example's moons as array record 3.
inline Bytes lunasArray() {
    Bytes array;
    array.u8(15).i32(3).i32(6).u8(8);
    for (const std::int32_t luna : {0, 3, 0, 1, 0, 0}) array.i32(luna);
    return array;
}

// Header, library 2, the class record of `fields`, the records of `after`, message end.
inline std::vector<std::uint8_t> jugadorFile(const std::vector<Field>& fields,
                                             const Bytes& after = lunasArray(),
                                             std::string_view libreria = kLibreriaRegistros) {
    return Bytes()
        .header()
        .library(2, libreria)
        .classRecord(1, "DatosJugador", fields)
        .append(after.bytes())
        .end();
}

}  // namespace zibu::fixture
