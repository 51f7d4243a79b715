#pragma once
#include "platform/audio/Audio.hpp"

namespace zibu {

class ControladorSonidoMenuJuego;

// Minigame 1's own sounds, played on the minigame sound board's channels; the music starts with it.
class ControladorSonidoJuego1 : public rt::ComponentOf<ControladorSonidoJuego1> {
  public:
    ZIBU_COMPONENT(ControladorSonidoJuego1)

    rt::ClipRef clipMusica1, clipSfxSaltar, clipSfxImpacto, clipVocesImpacto;
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;

    void start() override;
    void PlayMusica1();
    void PlaySFXSaltar();
    void PlaySFXImpacto();
    void PlayVocesImpacto();
};

}  // namespace zibu
