#pragma once
#include <optional>

#include "core/records/DatosJugador.hpp"

namespace zibu {

namespace rt {
class Engine;
}
class ControladorChZibu;

// Reads and writes player.zibu in the data folder.
class AdministradorDatosJugador {
  public:
    static constexpr const char* kArchivo = "player.zibu";

    static DatosJugador desde(const ControladorChZibu& player);
    // Writes the whole file atomically. False (logged) if it could not be written.
    static bool GuardarDatosJugador(const ControladorChZibu& player);
    // The saved record, or nothing when there is no file or it cannot be read (both logged).
    static std::optional<DatosJugador> CargarDatosJugador(rt::Engine& engine);
};

}  // namespace zibu
