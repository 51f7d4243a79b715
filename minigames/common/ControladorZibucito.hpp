#pragma once
#include "platform/runtime/Component.hpp"

namespace zibu {

class ControladorGeneradorZiridezod;
class ControladorMenuJuego;

// The collectible: sways on its spawner's axis about where it was shown, counts when the player
// touches it and is lost at the obstacles' limit; either way it hides and re-arms the spawner.
class ControladorZibucito : public rt::ComponentOf<ControladorZibucito> {
  public:
    ZIBU_COMPONENT(ControladorZibucito)
    static constexpr double kEsperaCentro = 0.1;

    int direccion = 1;
    float posicionInicialX = 0.0f, posicionInicialY = 0.0f, posicionInicialZ = 0.0f;

    ControladorGeneradorZiridezod* controladorGeneradorZiridezod = nullptr;
    ControladorMenuJuego* controladorMenuJuego = nullptr;

    void start() override;
    void onEnable() override;
    void update() override;
    void onTriggerEnter(rt::Collider& otro) override;

    void GuardarPosicion();
    void MoverZibucito();
};

}  // namespace zibu
