#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

class EncuadreJuego;

// Pins its object to the middle of one edge of the screen, at a depth in front of the main camera.
class PosicionSegunCamara : public rt::ComponentOf<PosicionSegunCamara> {
  public:
    ZIBU_COMPONENT(PosicionSegunCamara)

    bool arriba = false, abajo = false, izquierda = false, derecha = false;
    float distanciaCamara = 10.0f;
    glm::vec3 desplazamiento{0.0f};
    // With a camera that fits its play area: the depth counts from where the camera stands nearest,
    // so the object keeps its depth in the world when a tall screen moves the camera back.
    EncuadreJuego* encuadre = nullptr;

    void update() override;
};

}  // namespace zibu
