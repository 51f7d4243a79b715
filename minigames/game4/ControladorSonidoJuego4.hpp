#pragma once
#include "platform/audio/Audio.hpp"

namespace zibu {

class ControladorSonidoMenuJuego;

// Minigame 4's own sounds, played on the minigame sound board's channels; the music starts with it.
class ControladorSonidoJuego4 : public rt::ComponentOf<ControladorSonidoJuego4> {
  public:
    ZIBU_COMPONENT(ControladorSonidoJuego4)

    rt::ClipRef clipMusica1, clipSfxMotor, clipSfxBust, clipSFXDesactivar, clipSFXExplosion;
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;

    void start() override;
    void PlayMusica1();
    // On audioSFX1, keeping whatever loop the channel was given (the rover loops the motor).
    void PlaySFXMotor();
    void PlaySFXBust();
    void PlaySFXDesactivar();
    void PlaySFXExplosion();
};

}  // namespace zibu
