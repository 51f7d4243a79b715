#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorEnemigo;

// An enemy shot: flies forward at 14 units a second and goes back to the pool of the ship that
// fired it at the player, an obstacle, a limit, or 1.5 s after it was fired, once per flight.
class ControladorBalaEnemigo : public rt::ComponentOf<ControladorBalaEnemigo> {
  public:
    ZIBU_COMPONENT(ControladorBalaEnemigo)
    static constexpr int kVelocidadBalaEnemigo = 14;
    static constexpr double kVida = 1.5;  // game seconds before the time-out

    const int velocidadBalaEnemigo = kVelocidadBalaEnemigo;
    ControladorEnemigo* controladorEnemigo = nullptr;  // set by the ship as it fires the shot

    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;

    // The time-out: back to its ship's pool.
    void DesactivarBalas();
    bool enVuelo() const { return enVuelo_; }

  private:
    void volverAlPool();
    bool enVuelo_ = false;
};

}  // namespace zibu
