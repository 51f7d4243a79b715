#pragma once
#include "platform/audio/Audio.hpp"

namespace zibu {

namespace rt {
class SceneObject;
}

// A minigame's sound board: its channels carry every sound of the minigame; the controller's
// sounds are its own operations, the minigames' sound components bring their clips to its channels.
// A new sound on a channel cuts the one it was playing.
class ControladorSonidoMenuJuego : public rt::ComponentOf<ControladorSonidoMenuJuego> {
  public:
    ZIBU_COMPONENT(ControladorSonidoMenuJuego)

    rt::SceneObject* obAudioMusica = nullptr;  // carries audioMusica: switched off, the music stops
    rt::AudioSource* audioMusica = nullptr;
    rt::AudioSource* audioSFX1 = nullptr;  // action sounds
    rt::AudioSource* audioSFX2 = nullptr;  // the score sound
    rt::AudioSource* audioSFX3 = nullptr;  // further action sounds
    rt::AudioSource* audioInterfaz = nullptr;
    rt::AudioSource* audioVoces = nullptr;

    rt::ClipRef clipSfxPuntaje, clipUiMenuGameOver, clipUiZibucito1, clipUiZibucito2, clipUiZibucito3,
        clipUiLunasRandom, clipUiLunasRecompensa, clipUiSinRecompensas, clipUiBotones, clipUiCerrar;

    void PlaySFXPuntaje();
    void PlayUIMenuGameOver();
    void PlayUIZibucito1();
    void PlayUIZibucito2();
    void PlayUIZibucito3();
    void PlayUISinRecompensas();
    void PlayUILunasRandom();
    void PlayUILunasRecompensa();
    void PlayUIBotones();
    void PlayUICerrar();

    // Sets the clip on the channel and plays it from the start; a missing channel or clip is logged.
    void Tocar(rt::AudioSource* canal, const rt::ClipRef& clip, bool bucle = false);
};

}  // namespace zibu
