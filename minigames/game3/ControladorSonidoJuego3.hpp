#pragma once
#include "platform/audio/Audio.hpp"

namespace zibu {

class ControladorSonidoMenuJuego;

// Minigame 3's own sounds, played on the minigame sound board's channels; the music starts with it.
class ControladorSonidoJuego3 : public rt::ComponentOf<ControladorSonidoJuego3> {
  public:
    ZIBU_COMPONENT(ControladorSonidoJuego3)

    rt::ClipRef clipMusica1, clipSfxRebotar, clipSfxImpacto, clipVocesImpacto;
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;

    void start() override;
    void PlayMusica1();
    void PlaySFXRebotar();
    void PlaySFXImpacto();
    void PlayVocesImpacto();
};

}  // namespace zibu
