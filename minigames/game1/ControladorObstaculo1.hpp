#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorMenuJuego;
class ControladorGeneradorObstaculos1;

// An obstacle of minigame 1: moves left, bobs up and down once reused after N2, and goes back to its
// spawner's pool at the obstacles' limit.
class ControladorObstaculo1 : public rt::ComponentOf<ControladorObstaculo1> {
  public:
    ZIBU_COMPONENT(ControladorObstaculo1)
    static constexpr float kVelocidad = 5.0f;
    static constexpr float kVelocidadAlturaMaxima = 5.0f;

    float velocidadObstaculo = kVelocidad;
    float velocidadAltura = 0.5f;
    bool movimientoAltura = false;
    int direccion = 1;

    ControladorMenuJuego* controladorMenuJuego = nullptr;
    ControladorGeneradorObstaculos1* controladorGeneradorObstaculos1 = nullptr;

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;
};

}  // namespace zibu
