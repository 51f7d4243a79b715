/*
 * Gives buttons methods without parameters to call, since each one has its target scene built in.
 */
#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// Fixed destinations for buttons.
class ControladorCargarEscena : public rt::ComponentOf<ControladorCargarEscena> {
  public:
    ZIBU_COMPONENT(ControladorCargarEscena)
    void EscenaPrincipal();
    void EscenaJuego1();
    void EscenaJuego2();
};

}  // namespace zibu
