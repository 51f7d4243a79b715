#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

// The star's spinning body: fast while the pointer is held, slow otherwise.
class rotacionEstrella : public rt::ComponentOf<rotacionEstrella> {
  public:
    ZIBU_COMPONENT(rotacionEstrella)
    static constexpr float kRapida = 1000.0f;
    static constexpr float kLenta = 200.0f;

    float rotacionVelocidad = kRapida;  // degrees per second
    bool rotacionEstado = false;

    void update() override;
};

}  // namespace zibu
