#pragma once
#include "platform/input/Input.hpp"
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorMenuJuego;
class ControladorBall;

// Minigame 3's float: slides sideways with the first finger, within -12..12, turning on its own
// axis as it slides, and launches the ball at the first press during play.
class ControladorPlayerJuego3 : public rt::ComponentOf<ControladorPlayerJuego3> {
  public:
    ZIBU_COMPONENT(ControladorPlayerJuego3)
    static constexpr float kVelPlayer = 0.02f;  // scene units per pixel of finger movement
    static constexpr float kLimiteX = 12.0f;    // the float stays within -12..12
    static constexpr float kGiro = 25.0f;       // degrees per unit of ball speed per second

    rt::Touch movimientoTouch{};  // the first touch of the current frame
    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorBall* controladorBall = nullptr;

    void start() override;
    void update() override;

  private:
    bool jugando() const;
    void mover(float dt);
};

}  // namespace zibu
