#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorGeneradorCombustible;
class ControladorMenuJuego;

// A fuel cell: grows from a tenth to full size in 0.3 s each time it comes up, stands upright on
// the planet (its up axis away from the world origin), and goes back to the spawner's pool when the
// rover drives into it before the loss. The point and the fuel are the rover's business.
class ControladorCombustible : public rt::ComponentOf<ControladorCombustible> {
  public:
    ZIBU_COMPONENT(ControladorCombustible)
    static constexpr float kPasoCrecer = 0.01f;   // game seconds between growth steps
    static constexpr float kTiempoCrecer = 0.3f;  // to full size
    static constexpr float kEscalaMinima = 0.1f;
    static constexpr float kEscalaAlMostrar = 0.5f;
    static constexpr float kCrecer = 0.9f;  // from the minimum to full size

    float tiempoTranscurrido = 0.0f;
    ControladorGeneradorCombustible* controladorGeneradorCombustible = nullptr;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;

    // One growth step.
    void CambiarTamano();
};

}  // namespace zibu
