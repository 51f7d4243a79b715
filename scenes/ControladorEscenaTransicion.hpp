#pragma once
#include <string>

#include "platform/runtime/Component.hpp"

namespace zibu {

// The transition scene: shows for a second, then loads the requested scene in the background.
class ControladorEscenaTransicion : public rt::ComponentOf<ControladorEscenaTransicion> {
  public:
    ZIBU_COMPONENT(ControladorEscenaTransicion)
    void start() override;
    rt::Routine IniciarCarga(std::string nivel);
};

}  // namespace zibu
