#pragma once
#include <cstdint>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu {

// What the player owns. The scene sizes the arrays (one entry per catalogue item); loading copies
// saved entries into them and never changes their lengths.
class ControladorTiendaItems : public rt::ComponentOf<ControladorTiendaItems> {
  public:
    ZIBU_COMPONENT(ControladorTiendaItems)

    std::vector<bool> zibuSkins;
    std::vector<bool> zibuAccesorio1;
    std::vector<bool> zibuAccesorio2;
    std::vector<bool> zibuAccesorio3;
    std::vector<std::int32_t> cantidadAlimentos;
    // Food 0 is no food; saves from before it was set aside hold at most this many counts, food i
    // at index i - 1, and loading moves them up one place so that nothing owned is lost (0: none).
    std::size_t alimentosAntesDeReservar = 0;

    void awake() override;
    void start() override;

    void CargarDatosItems();
    bool GuardarDatosItems();
};

}  // namespace zibu
