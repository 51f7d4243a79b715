/*
 * Looks up the shared sound board once at start, then passes each clip to one of its channels.
 * With no board, one error is logged and every play call does nothing.
 */
#include "minigames/game3/ControladorSonidoJuego3.hpp"

#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorSonidoJuego3::start() {
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    if (!controladorSonidoMenuJuego)
        engine().log().error("ControladorSonidoJuego3: the scene has no ControladorSonidoMenuJuego");
    // Must follow the lookup, or the pointer is still null and no music starts.
    PlayMusica1();
}

void ControladorSonidoJuego3::PlayMusica1() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioMusica, clipMusica1, true);
}
void ControladorSonidoJuego3::PlaySFXRebotar() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX1, clipSfxRebotar);
}
// Uses the same channel as the bounce, while the voices have their own.
void ControladorSonidoJuego3::PlaySFXImpacto() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX1, clipSfxImpacto);
}
void ControladorSonidoJuego3::PlayVocesImpacto() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioVoces, clipVocesImpacto);
}

}  // namespace zibu
