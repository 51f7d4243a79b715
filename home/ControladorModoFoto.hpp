#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class GiroMascota;

// Ends photo mode for the pet's look-and-turn component.
class ControladorModoFoto : public rt::ComponentOf<ControladorModoFoto> {
  public:
    ZIBU_COMPONENT(ControladorModoFoto)
    GiroMascota* chZibuMirarGirar = nullptr;  // the pet's ChZibuMirarGirar
    void start() override;
    void ModoFotoBotonCerrar();
};

}  // namespace zibu
