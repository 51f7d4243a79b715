/*
 * Declares the component that other code calls to make a sound, along with the channels and clips
 * it draws on. The class assigns none of these itself, so they must be filled in from outside. The
 * music's channel and clip have to be there before start() runs, because start() plays them at
 * once; the others are needed only by the first call that uses them.
 */
#pragma once
#include "platform/audio/Audio.hpp"

namespace zibu {

// The home scene's sound board: one channel per kind of sound, one operation per sound. A new
// sound of a kind cuts the one playing on that kind's channel.
class ControladorSonidoPrincipal : public rt::ComponentOf<ControladorSonidoPrincipal> {
  public:
    ZIBU_COMPONENT(ControladorSonidoPrincipal)

    rt::AudioSource* audioMusica = nullptr;
    // The channels are plain pointers that this class does not free, so each must stay alive as
    // long as sounds may be asked for.
    rt::AudioSource* audioSFX = nullptr;
    rt::AudioSource* audioInterfaz = nullptr;
    rt::AudioSource* audioVoces = nullptr;

    rt::ClipRef clipMusica1;
    rt::ClipRef clipSfxGolpeSuave, clipSfxGolpeFuerte;
    rt::ClipRef clipUiStart, clipUiMenus, clipUiCerrar, clipUiSubMenu, clipUiItems;
    rt::ClipRef clipUiComprando, clipUiCompraConfirmada, clipUiCompraFallida;
    rt::ClipRef clipUiEquiparItem, clipUiQuitarItem, clipUiSoltarComida;
    rt::ClipRef clipVocesAcariciando_1;
    rt::ClipRef clipVocesComer1, clipVocesComer2;
    rt::ClipRef clipVocesRechazarComida1, clipVocesRechazarComida2, clipVocesRechazarComida3;
    rt::ClipRef clipVocesEstado_1, clipVocesEstado_2, clipVocesEstado_3, clipVocesEstado_4;

    void start() override;

    void PlayMusica1();
    void PlaySFXGolpeSuave();
    void PlaySFXGolpeFuerte();
    void PlayUIStart();
    void PlayUIMenu();
    void PlayUICerrar();
    void PlayUISubMenu();
    void PlayUIItems();
    void PlayUIComprando();
    void PlayUICompraConfirmada();
    void PlayUICompraFallida();
    void PlayUIEquiparItem();
    void PlayUIQuitarItem();
    void PlayUISoltarComida();
    void PlayVocesAcariciando_1();
    void PlayVocesComer1();
    void PlayVocesComer2();
    void PlayVocesRechazarComida1();
    void PlayVocesRechazarComida2();
    void PlayVocesRechazarComida3();
    void PlayVocesEstado_1();
    void PlayVocesEstado_2();
    void PlayVocesEstado_3();
    void PlayVocesEstado_4();

  private:
    // Common path of the Play methods. A sound plays once unless its caller passes true for
    // `bucle`, as PlayMusica1 does.
    void tocar(rt::AudioSource* canal, const rt::ClipRef& clip, bool bucle = false);
};

}  // namespace zibu
