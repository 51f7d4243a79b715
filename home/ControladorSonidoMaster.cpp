/*
 * Links four volume sliders to the mixer and the settings. start() either restores stored volumes
 * or applies the initial one, and both ways end in aplicar(), which sends a slider's value to the
 * mixer in decibels and stores the value itself.
 */
#include "home/ControladorSonidoMaster.hpp"

#include <cmath>

#include "core/ClavesAjustes.hpp"

namespace zibu {

float ControladorSonidoMaster::Decibelios(float v) {
    // 1 gives 0 dB, 0.5 about -6 dB and 0.1 gives -20 dB. 0 would give minus infinity, so the
    // sliders must stay above it.
    return 20.0f * std::log10(v);
}

void ControladorSonidoMaster::start() {
    auto& s = engine().settings();
    // One stored key is enough to count as saved; the others then load as 0, not as
    // kVolumenInicial.
    if (s.hasKey(claves::kVolumenMusica) || s.hasKey(claves::kVolumenSFX) || s.hasKey(claves::kVolumenUI) ||
        s.hasKey(claves::kVolumenVoces)) {
        CargarVolumen();
        return;
    }
    // Set silently, then applied once by the explicit calls below. Those also store the values, so
    // the next start() loads them.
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
    ControlVolumenMusica();
    ControlVolumenSFX();
    ControlVolumenUI();
    ControlVolumenVoces();
}

void ControladorSonidoMaster::aplicar(rt::Slider* slider, const char* parametro, const char* clave) {
    if (!slider) return;
    const float v = slider->value();
    // Without a mixer the volume is still stored.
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

}  // namespace zibu
