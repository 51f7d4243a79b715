/*
 * Looks up the shared sound board at start and plays this minigame's clips through it, beginning
 * with the music. Jump and impact use the same effects channel while the voices have their own. If
 * no board is found, an error is logged and every play call does nothing.
 */
#include "minigames/game1/ControladorSonidoJuego1.hpp"

#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

void ControladorSonidoJuego1::start() {
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    if (!controladorSonidoMenuJuego)
        engine().log().error("ControladorSonidoJuego1: the scene has no ControladorSonidoMenuJuego");
    PlayMusica1();
}

void ControladorSonidoJuego1::PlayMusica1() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioMusica, clipMusica1, true);
}
void ControladorSonidoJuego1::PlaySFXSaltar() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX1, clipSfxSaltar);
}
void ControladorSonidoJuego1::PlaySFXImpacto() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioSFX1, clipSfxImpacto);
}
void ControladorSonidoJuego1::PlayVocesImpacto() {
    if (auto* b = controladorSonidoMenuJuego) b->Tocar(b->audioVoces, clipVocesImpacto);
}

}  // namespace zibu
