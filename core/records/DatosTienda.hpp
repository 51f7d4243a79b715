#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/records/Registros.hpp"

namespace zibu {

// The record of tienda.zibu; a missing array is written as a null record.
struct DatosTienda {
    std::optional<std::vector<bool>> zibuSkins, zibuAccesorio1, zibuAccesorio2, zibuAccesorio3;
    std::optional<std::vector<std::int32_t>> cantidadAlimentos;

    bool operator==(const DatosTienda&) const = default;
};

// The whole file. Empty only if a length exceeds 2^31 - 1, which no save reaches.
std::vector<std::uint8_t> escribirDatosTienda(const DatosTienda& datos,
                                              std::string_view libreria = kLibreriaRegistros);

// On failure `datos` is empty and `error` says why (in English, with the byte offset or member name).
struct LecturaTienda {
    std::optional<DatosTienda> datos;
    std::string error;
};

// Same reading rules as leerDatosJugador; boolean entries other than 0 or 1 read as true.
LecturaTienda leerDatosTienda(std::span<const std::uint8_t> bytes);

}  // namespace zibu
