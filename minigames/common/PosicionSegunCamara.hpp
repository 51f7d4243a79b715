#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

// Pins its object to the middle of one edge of the screen, at a depth in front of the main camera.
class PosicionSegunCamara : public rt::ComponentOf<PosicionSegunCamara> {
  public:
    ZIBU_COMPONENT(PosicionSegunCamara)

    bool arriba = false, abajo = false, izquierda = false, derecha = false;
    float distanciaCamara = 10.0f;
    glm::vec3 desplazamiento{0.0f};

    void update() override;
};

}  // namespace zibu
