#pragma once
#include <vector>

#include "platform/audio/Audio.hpp"

namespace zibu {

class ControladorSonidoMenuJuego;

// A clip chooser: plays the chosen clip of each of its four lists on the minigame sound board's
// channels; the music starts when it starts.
class ControladorSonidosJuegos : public rt::ComponentOf<ControladorSonidosJuegos> {
  public:
    ZIBU_COMPONENT(ControladorSonidosJuegos)

    std::vector<rt::ClipRef> clipMusica, clipSFX, clipInterfaz, clipVoces;
    int clipSeleccionMusica = 0, clipSeleccionSFX = 0, clipSeleccionInterfaz = 0, clipSeleccionVoces = 0;

    void start() override;
    void PlayMusica();
    void PlaySFX();
    void PlayInterfaz();  // on the first effects channel, not the interface one
    void PlayVoces();

  private:
    void tocar(rt::AudioSource* canal, const std::vector<rt::ClipRef>& lista, int indice, const char* nombre,
               bool bucle = false);
    ControladorSonidoMenuJuego* controladorSonidoMenuJuego = nullptr;
};

}  // namespace zibu
