/*
 * Links four volume sliders to the mixer and the saved settings. Every change takes one path: a
 * ControlVolumen method calls aplicar(), which reads its slider, sends decibels to the mixer and
 * saves the plain value. start() sets the sliders from the settings or from an initial level and
 * then runs the same path by hand. construirVolumenes() makes the sliders and connects them to
 * those methods.
 */
#include "shared/ControladorSonidoMaster.hpp"

#include <cmath>

#include "core/ClavesAjustes.hpp"
#include "shared/ConstructorUI.hpp"

namespace zibu {

// 1 gives 0 dB, 0.5 about -6 dB and 0.0001 gives -80 dB; 0 would give minus infinity.
float ControladorSonidoMaster::Decibelios(float v) {
    return 20.0f * std::log10(v);
}

void ControladorSonidoMaster::start() {
    auto& s = engine().settings();
    // One stored key is enough to load all four, and the absent ones are then read as 0, not as
    // the initial level.
    if (s.hasKey(claves::kVolumenMusica) || s.hasKey(claves::kVolumenSFX) || s.hasKey(claves::kVolumenUI) ||
        s.hasKey(claves::kVolumenVoces)) {
        CargarVolumen();
        return;
    }
    for (rt::Slider* sl : {sliderMusica, sliderSFX, sliderUI, sliderVoces})
        if (sl) sl->setValueWithoutNotify(kVolumenInicial);
    ControlVolumenMusica();
    ControlVolumenSFX();
    ControlVolumenUI();
    ControlVolumenVoces();
}

void ControladorSonidoMaster::CargarVolumen() {
    auto& s = engine().settings();
    // The sliders' lower end is just above 0, so a stored 0 (or a missing key) lands there.
    if (sliderMusica) sliderMusica->setValueWithoutNotify(s.getFloat(claves::kVolumenMusica, 0.0f));
    if (sliderSFX) sliderSFX->setValueWithoutNotify(s.getFloat(claves::kVolumenSFX, 0.0f));
    if (sliderUI) sliderUI->setValueWithoutNotify(s.getFloat(claves::kVolumenUI, 0.0f));
    if (sliderVoces) sliderVoces->setValueWithoutNotify(s.getFloat(claves::kVolumenVoces, 0.0f));
    // The sliders were set without notifying, so the mixer hears of the values only through these
    // calls.
    ControlVolumenMusica();
    ControlVolumenSFX();
    ControlVolumenUI();
    ControlVolumenVoces();
}

// Without a slider neither the mixer nor the setting is touched; without a mixer the value is
// still saved.
void ControladorSonidoMaster::aplicar(rt::Slider* slider, const char* parametro, const char* clave) {
    if (!slider) return;
    const float v = slider->value();
    if (audioMaster) audioMaster->setMixerFloat(parametro, Decibelios(v));
    engine().settings().setFloat(clave, v);
}

void ControladorSonidoMaster::ControlVolumenMusica() {
    aplicar(sliderMusica, "musica", claves::kVolumenMusica);
}
void ControladorSonidoMaster::ControlVolumenSFX() {
    aplicar(sliderSFX, "sfx", claves::kVolumenSFX);
}
void ControladorSonidoMaster::ControlVolumenUI() {
    aplicar(sliderUI, "ui", claves::kVolumenUI);
}
void ControladorSonidoMaster::ControlVolumenVoces() {
    aplicar(sliderVoces, "voces", claves::kVolumenVoces);
}

void construirVolumenes(ConstructorUI& ui, rt::SceneObject& padre, ControladorSonidoMaster& master, float y,
                        float paso, float xEtiqueta, float xSlider, float ancho) {
    struct Volumen {
        const char* etiqueta;
        const char* nombre;
        rt::Slider** campo;
        void (ControladorSonidoMaster::*op)();
    } volumenes[] = {
        {"etiquetaMusica", "sliderMusica", &master.sliderMusica,
         &ControladorSonidoMaster::ControlVolumenMusica},
        {"etiquetaSFX", "sliderSFX", &master.sliderSFX, &ControladorSonidoMaster::ControlVolumenSFX},
        {"etiquetaUI", "sliderUI", &master.sliderUI, &ControladorSonidoMaster::ControlVolumenUI},
        {"etiquetaVoces", "sliderVoces", &master.sliderVoces, &ControladorSonidoMaster::ControlVolumenVoces},
    };
    const glm::vec2 centro{0.5f, 0.5f};
    for (auto& v : volumenes) {
        ui.rotulo(padre, v.etiqueta, ConstructorUI::en(centro, {xEtiqueta, y}, {340, 80}), v.etiqueta);
        // Just above 0, so the quietest level is -80 dB rather than minus infinity.
        auto& s = ui.deslizador(padre, v.nombre, ConstructorUI::en(centro, {xSlider, y}, {ancho, 50}),
                                0.0001f, 1.0f);
        // Copied because `v` refers to a local array that is gone by the time the slider moves.
        // `master` is captured by reference and must outlive the slider's callbacks.
        auto op = v.op;
        s.onValueChanged.push_back([&master, op](float) { (master.*op)(); });
        *v.campo = &s;
        y -= paso;
    }
}

}  // namespace zibu
