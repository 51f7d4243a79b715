/*
 * Hands this minigame's clips to the shared sound board, choosing a channel for each; with no
 * board in the scene every call does nothing. The motor has audioSFX1 to itself here, while boost,
 * shutdown and explosion share audioSFX3.
 */
#include "minigames/game4/ControladorSonidoJuego4.hpp"

#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorSonidoJuego4::start() {
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    if (!controladorSonidoMenuJuego)
        engine().log().error("ControladorSonidoJuego4: the scene has no ControladorSonidoMenuJuego");
    PlayMusica1();
}

void ControladorSonidoJuego4::PlayMusica1() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioMusica, clipMusica1, true);
}
void ControladorSonidoJuego4::PlaySFXMotor() {
    // The loop flag is read back from the channel, so the caller must set it beforehand; a missing
    // channel counts as no loop.
    if (auto* b = controladorSonidoMenuJuego)
        b->Tocar(b->audioSFX1, clipSfxMotor, b->audioSFX1 && b->audioSFX1->loop);
}
void ControladorSonidoJuego4::PlaySFXBust() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX3, clipSfxBust);
}
void ControladorSonidoJuego4::PlaySFXDesactivar() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX3, clipSFXDesactivar);
}
void ControladorSonidoJuego4::PlaySFXExplosion() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX3, clipSFXExplosion);
}

}  // namespace zibu
