#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Registros.hpp"

namespace zibu {

// The record of player.zibu; members are written in this order.
struct DatosJugador {
    std::int32_t zibuSalud = 0, zibuAlimentacion = 0, zibuEstamina = 0, zibuDinero = 0;
    std::optional<std::vector<std::int32_t>> zibuLunas;  // nullopt is written as a null record
    std::int32_t seleccionIdioma = 0, seleccionZibuSkin = 0, seleccionZibuAccesorio1 = 0,
                 seleccionZibuAccesorio2 = 0, seleccionZibuAccesorio3 = 0;
    bool zibuAntenas = true, dormir = false;

    bool operator==(const DatosJugador&) const = default;
};

// The whole file. Empty only if a length exceeds 2^31 - 1, which no save reaches.
std::vector<std::uint8_t> escribirDatosJugador(const DatosJugador& datos,
                                               std::string_view libreria = kLibreriaRegistros);

// On failure `datos` is empty and `error` says why (in English, with the byte offset or member name).
struct LecturaJugador {
    std::optional<DatosJugador> datos;
    std::string error;
};

// Accepts any library name, members in any order and unknown extra members. A boolean byte other than
// 0 or 1 reads as true, as .NET reads it.
LecturaJugador leerDatosJugador(std::span<const std::uint8_t> bytes);

}  // namespace zibu
