#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorMenuJuego;

// Shakes its object for a moment once the game is lost, then puts it back where it rests.
class ControladorCameraShake : public rt::ComponentOf<ControladorCameraShake> {
  public:
    ZIBU_COMPONENT(ControladorCameraShake)

    float temblorDuracion = 0.2f;
    float temblorTamano = 0.5f;
    float amortiguarVelocidad = 1.0f;
    glm::vec3 posicionInicial{0.0f};

    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void awake() override;
    void update() override;
};

}  // namespace zibu
