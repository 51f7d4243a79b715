#pragma once
#include "platform/audio/Audio.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

// The four volume sliders: linear positions kept in the settings store, applied to the mixer in dB.
class ControladorSonidoMaster : public rt::ComponentOf<ControladorSonidoMaster> {
  public:
    ZIBU_COMPONENT(ControladorSonidoMaster)

    rt::AudioSystem* audioMaster = nullptr;
    rt::Slider* sliderMusica = nullptr;
    rt::Slider* sliderSFX = nullptr;
    rt::Slider* sliderUI = nullptr;
    rt::Slider* sliderVoces = nullptr;

    static constexpr float kVolumenInicial = 0.5f;

    void start() override;
    void CargarVolumen();
    void ControlVolumenMusica();
    void ControlVolumenSFX();
    void ControlVolumenUI();
    void ControlVolumenVoces();

    // 20 log10(v): 1 is 0 dB, 0.5 about -6.02 dB.
    static float Decibelios(float v);

  private:
    void aplicar(rt::Slider* slider, const char* parametro, const char* clave);
};

class ConstructorUI;

// The four volume rows (caption and slider, named "sliderMusica" ...) under `padre`, bound to the
// volume controller: rows from height `y` down by `paso`, captions at `xEtiqueta`, sliders centred at
// `xSlider` and `ancho` wide (canvas units from the parent's centre).
void construirVolumenes(ConstructorUI& ui, rt::SceneObject& padre, ControladorSonidoMaster& master, float y,
                        float paso, float xEtiqueta, float xSlider, float ancho);

}  // namespace zibu
