/*
 * Gives each sound of the home scene its own operation, which names a clip and the channel it
 * belongs to. Every Play method hands that pair to tocar, the one place that touches a channel.
 * Starting the component starts the music, the only sound here that asks to loop. The methods keep
 * no state of their own: what a channel plays is whatever was last put on it.
 */
#include "shared/ControladorSonidoPrincipal.hpp"

#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorSonidoPrincipal::start() {
    PlayMusica1();
}

// A missing channel costs only a warning and that one sound, so a scene with a channel left unset
// keeps running. The clip is passed on without a check.
void ControladorSonidoPrincipal::tocar(rt::AudioSource* canal, const rt::ClipRef& clip, bool bucle) {
    if (!canal) {
        engine().log().warning("ControladorSonidoPrincipal: falta un canal de audio");
        return;
    }
    // Clip and loop flag are set before play() so that playback begins with this call's values.
    canal->clip = clip;
    // Written on every call, not just for loops: a channel that looped before must not repeat the
    // next one-shot sound.
    canal->loop = bucle;
    canal->play();
}

void ControladorSonidoPrincipal::PlayMusica1() {
    tocar(audioMusica, clipMusica1, true);
}
void ControladorSonidoPrincipal::PlaySFXGolpeSuave() {
    tocar(audioSFX, clipSfxGolpeSuave);
}
void ControladorSonidoPrincipal::PlaySFXGolpeFuerte() {
    tocar(audioSFX, clipSfxGolpeFuerte);
}
void ControladorSonidoPrincipal::PlayUIStart() {
    tocar(audioInterfaz, clipUiStart);
}
void ControladorSonidoPrincipal::PlayUIMenu() {
    tocar(audioInterfaz, clipUiMenus);
}
void ControladorSonidoPrincipal::PlayUICerrar() {
    tocar(audioInterfaz, clipUiCerrar);
}
void ControladorSonidoPrincipal::PlayUISubMenu() {
    tocar(audioInterfaz, clipUiSubMenu);
}
void ControladorSonidoPrincipal::PlayUIItems() {
    tocar(audioInterfaz, clipUiItems);
}
void ControladorSonidoPrincipal::PlayUIComprando() {
    tocar(audioInterfaz, clipUiComprando);
}
void ControladorSonidoPrincipal::PlayUICompraConfirmada() {
    tocar(audioInterfaz, clipUiCompraConfirmada);
}
void ControladorSonidoPrincipal::PlayUICompraFallida() {
    tocar(audioInterfaz, clipUiCompraFallida);
}
void ControladorSonidoPrincipal::PlayUIEquiparItem() {
    tocar(audioInterfaz, clipUiEquiparItem);
}
void ControladorSonidoPrincipal::PlayUIQuitarItem() {
    tocar(audioInterfaz, clipUiQuitarItem);
}
void ControladorSonidoPrincipal::PlayUISoltarComida() {
    tocar(audioInterfaz, clipUiSoltarComida);
}
void ControladorSonidoPrincipal::PlayVocesAcariciando_1() {
    tocar(audioVoces, clipVocesAcariciando_1);
}
void ControladorSonidoPrincipal::PlayVocesComer1() {
    tocar(audioVoces, clipVocesComer1);
}
void ControladorSonidoPrincipal::PlayVocesComer2() {
    tocar(audioVoces, clipVocesComer2);
}
void ControladorSonidoPrincipal::PlayVocesRechazarComida1() {
    tocar(audioVoces, clipVocesRechazarComida1);
}
void ControladorSonidoPrincipal::PlayVocesRechazarComida2() {
    tocar(audioVoces, clipVocesRechazarComida2);
}
void ControladorSonidoPrincipal::PlayVocesRechazarComida3() {
    tocar(audioVoces, clipVocesRechazarComida3);
}
void ControladorSonidoPrincipal::PlayVocesEstado_1() {
    tocar(audioVoces, clipVocesEstado_1);
}
void ControladorSonidoPrincipal::PlayVocesEstado_2() {
    tocar(audioVoces, clipVocesEstado_2);
}
void ControladorSonidoPrincipal::PlayVocesEstado_3() {
    tocar(audioVoces, clipVocesEstado_3);
}
void ControladorSonidoPrincipal::PlayVocesEstado_4() {
    tocar(audioVoces, clipVocesEstado_4);
}

}  // namespace zibu
