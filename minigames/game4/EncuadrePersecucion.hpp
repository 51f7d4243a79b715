#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

// The chase camera's rule for any window shape. Put on the camera's rig, a child of what it follows
// (the camera hangs below the rig, so whatever moves it inside the rig moves it from there). On a
// wide screen (aspect `aspectoAncho` or wider) the rig stands at `detras` looking at `mirada`, both
// in its parent's space; on a tall one (`aspectoAlto` or narrower) at `detrasAlto` looking at
// `miradaAlto`, higher up and farther ahead, so that the spare height shows the ground ahead; in
// between it blends the two. It then steps back along its line of sight until a width of `ancho`
// around the point it looks at fits the screen, and takes a scale that goes from 1 to `escalaAlto`,
// so that the camera's sideways lean inside the rig stays within a narrow view. The field of view
// used is the camera's when the rig woke, so a wider view during play does not pull the rig in.
class EncuadrePersecucion : public rt::ComponentOf<EncuadrePersecucion> {
  public:
    ZIBU_COMPONENT(EncuadrePersecucion)

    glm::vec3 detras{0.0f, 7.0f, -2.8f};
    glm::vec3 mirada{0.0f, -0.5f, 4.0f};
    glm::vec3 detrasAlto{0.0f, 14.0f, -1.5f};
    glm::vec3 miradaAlto{0.0f, -3.0f, 6.5f};
    float aspectoAncho = 16.0f / 9.0f;
    float aspectoAlto = 9.0f / 16.0f;
    float ancho = 10.0f;
    float escalaAlto = 0.5f;

    // How far the rig stands from the point it looks at, for the current screen.
    float distancia() const { return distancia_; }

    void encuadrar();
    void awake() override;
    void update() override { encuadrar(); }

  private:
    float campoVision_ = 60.0f;  // degrees
    float distancia_ = 0.0f;
};

}  // namespace zibu
