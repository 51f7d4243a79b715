/*
 * Gives each sound event of the minigame controller a clip and a channel, and passes both to
 * Tocar, the single place where playback starts. The interface sounds share one channel and so
 * replace one another; the score sound has its own and can overlap them.
 */
#include "minigames/common/ControladorSonidoMenuJuego.hpp"

#include "platform/runtime/Engine.hpp"

namespace zibu {

// The loop flag is written on each call, so a one-shot sound does not inherit looping from the
// clip before it. If both are missing, the log names the channel.
void ControladorSonidoMenuJuego::Tocar(rt::AudioSource* canal, const rt::ClipRef& clip, bool bucle) {
    if (!canal || !clip) {
        engine().log().warning(std::string("ControladorSonidoMenuJuego: no ") + (canal ? "clip" : "channel") +
                               " for a sound; nothing played");
        return;
    }
    canal->clip = clip;
    canal->loop = bucle;
    canal->play();
}

void ControladorSonidoMenuJuego::PlaySFXPuntaje() {
    Tocar(audioSFX2, clipSfxPuntaje);
}
void ControladorSonidoMenuJuego::PlayUIMenuGameOver() {
    Tocar(audioInterfaz, clipUiMenuGameOver);
}
// Heard both for a collectible picked up in play and for a final count of one.
void ControladorSonidoMenuJuego::PlayUIZibucito1() {
    Tocar(audioInterfaz, clipUiZibucito1);
}
void ControladorSonidoMenuJuego::PlayUIZibucito2() {
    Tocar(audioInterfaz, clipUiZibucito2);
}
void ControladorSonidoMenuJuego::PlayUIZibucito3() {
    Tocar(audioInterfaz, clipUiZibucito3);
}
void ControladorSonidoMenuJuego::PlayUISinRecompensas() {
    Tocar(audioInterfaz, clipUiSinRecompensas);
}
void ControladorSonidoMenuJuego::PlayUILunasRandom() {
    Tocar(audioInterfaz, clipUiLunasRandom);
}
void ControladorSonidoMenuJuego::PlayUILunasRecompensa() {
    Tocar(audioInterfaz, clipUiLunasRecompensa);
}
void ControladorSonidoMenuJuego::PlayUIBotones() {
    Tocar(audioInterfaz, clipUiBotones);
}
void ControladorSonidoMenuJuego::PlayUICerrar() {
    Tocar(audioInterfaz, clipUiCerrar);
}

}  // namespace zibu
