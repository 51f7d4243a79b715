#pragma once
#include <optional>

#include "core/records/DatosTienda.hpp"

namespace zibu {

namespace rt {
class Engine;
}
class ControladorTiendaItems;

// Reads and writes tienda.zibu in the data folder.
class AdministradorDatosTienda {
  public:
    static constexpr const char* kArchivo = "tienda.zibu";

    static DatosTienda desde(const ControladorTiendaItems& tienda);
    // Writes the whole file atomically. False (logged) if it could not be written.
    static bool GuardarDatosTienda(const ControladorTiendaItems& tienda);
    // The saved record, or nothing when there is no file or it cannot be read (both logged).
    static std::optional<DatosTienda> CargarDatosTienda(rt::Engine& engine);
};

}  // namespace zibu
