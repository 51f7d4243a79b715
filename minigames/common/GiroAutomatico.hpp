#pragma once
#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

// Decoration: spins its object about one of its own axes and sways it back and forth along one
// local axis, about its parent's origin.
class GiroAutomatico : public rt::ComponentOf<GiroAutomatico> {
  public:
    ZIBU_COMPONENT(GiroAutomatico)

    float rotacionVelocidad = 0.0f;  // degrees per second
    bool giroX = false, giroY = false, giroZ = false;
    float movimientoVelocidad = 0.0f;  // local units per second
    float movimientoLimite = 0.0f;
    bool movimientoX = false, movimientoY = false, movimientoZ = false;
    int direccion = 1;

    void update() override;

  private:
    // The turn of one frame, made again only when the frame's angle or the axis changes.
    float pasoGrados_ = 0.0f;
    int pasoEje_ = -1;
    glm::quat paso_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace zibu
