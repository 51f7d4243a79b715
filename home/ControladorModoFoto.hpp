#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ChZibuMirarGirar;

// Ends photo mode for the pet's look-and-turn component.
class ControladorModoFoto : public rt::ComponentOf<ControladorModoFoto> {
  public:
    ZIBU_COMPONENT(ControladorModoFoto)
    ChZibuMirarGirar* chZibuMirarGirar = nullptr;
    void start() override;
    void ModoFotoBotonCerrar();
};

}  // namespace zibu
