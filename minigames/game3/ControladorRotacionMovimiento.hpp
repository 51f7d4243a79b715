#pragma once
#include <glm/vec3.hpp>

#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorBall;

// Rolls its object about its own z axis while it moves sideways, faster with a faster ball.
class ControladorRotacionMovimiento : public rt::ComponentOf<ControladorRotacionMovimiento> {
  public:
    ZIBU_COMPONENT(ControladorRotacionMovimiento)
    static constexpr float kRodar = 20.0f;  // degrees per unit of ball speed per second

    glm::vec3 ultimaPosicion{0.0f};  // the world position of the previous frame
    ControladorBall* controladorBall = nullptr;

    void start() override;
    void update() override;
};

}  // namespace zibu
