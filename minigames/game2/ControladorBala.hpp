#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorPlayerJuego2;

// A shot of the ship: flies forward at 15 units a second and goes back to the ship's pool at an
// obstacle, at a limit, or 2 s after it was fired, whichever comes first, once per flight.
class ControladorBala : public rt::ComponentOf<ControladorBala> {
  public:
    ZIBU_COMPONENT(ControladorBala)
    static constexpr int kVelocidadBala = 15;
    static constexpr double kVida = 2.0;  // game seconds before the time-out

    const int velocidadBala = kVelocidadBala;
    ControladorPlayerJuego2* controladorPlayerJuego2 = nullptr;

    void onEnable() override;
    void start() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;

    // The time-out: back to the pool.
    void DesactivarBalas();
    bool enVuelo() const { return enVuelo_; }

  private:
    void volverAlPool();
    bool enVuelo_ = false;  // from its activation to its return: it returns once per flight
};

}  // namespace zibu
