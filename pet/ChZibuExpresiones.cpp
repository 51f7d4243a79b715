/*
 * Translates the pet's health, feeding, stamina, sleep and death into bubbles, animator flags and
 * now and then a random animation with a voice. The update settles sleep before it considers an
 * animation, so a pet that has just dropped off does not start one. While such an animation runs,
 * it closes the pet to strikes through the flag in ChZibuContacto, and a delayed call opens it
 * again. That class in turn restarts the wait here whenever the pet is touched.
 */
#include "pet/ChZibuExpresiones.hpp"

#include "core/ControladorChZibu.hpp"
#include "pet/ChZibuContacto.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}
}  // namespace

void ChZibuExpresiones::GuardarTiempoAhora() {
    guardarTiempo = engine().clock().time;
}

void ChZibuExpresiones::start() {
    chZibuContacto = scene().findFirst<ChZibuContacto>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    expresiones = gameObject().getComponent<rt::Animator>();
    valAnimEstado = false;
    if (particulaMareada) particulaMareada->stop();
    if (particulaGolpe) particulaGolpe->stop();
    // Starts the wait now, so the first random animation cannot come at once.
    GuardarTiempoAhora();
}

void ChZibuExpresiones::update() {
    if (!controladorChZibu) return;
    burbujas();
    sueno();
    animEstado();
    estadoCuerpo();
    expresion();
}

void ChZibuExpresiones::burbujas() {
    const auto& z = *controladorChZibu;
    // Unlike the two bubbles below, this one has a single limit, and it hides as soon as the pet
    // is asleep.
    mostrar(particulaSueno, !z.zibuMuerte && !z.dormir && z.zibuEstamina <= 10);
    // The sick and hungry bubbles keep their state inside their middle bands, so they do not flicker.
    if (particulaSalud) {
        // Shown at 10 or less, hidden from 20 up. At 15 the bubble stays as it was: still shown
        // when health rose from 10, still hidden when it fell from 25.
        if (z.zibuMuerte)
            particulaSalud->setActive(false);
        else if (z.zibuSalud <= 10)
            particulaSalud->setActive(true);
        else if (z.zibuSalud >= 20)
            particulaSalud->setActive(false);
    }
    if (particulaHambre) {
        if (z.zibuMuerte)
            particulaHambre->setActive(false);
        else if (z.zibuAlimentacion <= 20)
            particulaHambre->setActive(true);
        else if (z.zibuAlimentacion >= 60)
            particulaHambre->setActive(false);
    }
}

void ChZibuExpresiones::sueno() {
    auto& z = *controladorChZibu;
    if (z.zibuMuerte) {
        // Death ends sleep here, so the second half of the method takes its waking branch.
        z.dormir = false;
        if (expresiones) expresiones->setBool("Dormir", false);
        mostrar(particulaDormir, false);
    } else if (z.zibuEstamina <= 0) {
        // Runs on each update, so clearing dormir has no lasting effect until stamina is above 0.
        z.dormir = true;
    }
    if (z.dormir) {
        if (z.zibuEstamina < 100) {
            if (expresiones) expresiones->setBool("Dormir", true);
            mostrar(particulaDormir, true);
        } else {
            // Rested, but it sleeps on until something wakes it.
            mostrar(particulaDormir, false);
        }
    } else {
        if (expresiones) expresiones->setBool("Dormir", false);
        mostrar(particulaDormir, false);
    }
}

void ChZibuExpresiones::animEstado() {
    const auto& z = *controladorChZibu;
    const double ahora = engine().clock().time;
    // The tolerance lets a wait made up of summed frame times count as complete when rounding
    // leaves it a hair short.
    if (ahora - guardarTiempo + rt::kTimeEpsilon < kEsperaAnimEstado) return;
    if (!uiMenuPrincipal || !uiMenuPrincipal->activeInHierarchy()) return;
    // Holds back while a press is on the pet or strikes are closed. The second test also stops a
    // new animation from starting before CambiarAnimEstado ends the current one.
    if (chZibuContacto && (chZibuContacto->ZibuContacto3() || !chZibuContacto->permitirGolpe)) return;
    if (z.zibuSalud < 11 || z.dormir || z.zibuEstamina < 11) return;

    // ChZibuContacto reads this through ValAnimEstado and refuses strokes and strikes while it is
    // true.
    valAnimEstado = true;
    if (chZibuContacto) chZibuContacto->permitirGolpe = false;
    // One draw picks both trigger and voice, so they match: 2 fires activadorAnimEstado[2] and
    // plays PlayVocesEstado_3. The order of that array and of the cases must change together.
    const int k = engine().random().rangeInt(0, 4);
    if (expresiones) expresiones->setTrigger(activadorAnimEstado[static_cast<std::size_t>(k)]);
    // Counted from the start of the animation, not from its end.
    guardarTiempo = ahora;
    invoke("CambiarAnimEstado", kDuracionAnimEstado, [this] { CambiarAnimEstado(); });
    if (auto* s = controladorSonidoPrincipal) {
        switch (k) {
            case 0:
                s->PlayVocesEstado_1();
                break;
            case 1:
                s->PlayVocesEstado_2();
                break;
            case 2:
                s->PlayVocesEstado_3();
                break;
            default:
                s->PlayVocesEstado_4();
                break;
        }
    }
}

void ChZibuExpresiones::estadoCuerpo() {
    if (!expresiones) return;
    const int s = controladorChZibu->zibuSalud;
    // Each limit belongs to the better state: 50 is "Salud_Normal", 49 "Salud_Regular". The choice
    // of "Muerte" rests on health below 1, not on zibuMuerte.
    const char* verdadero = s >= 90   ? "Salud_Excelente"
                            : s >= 50 ? "Salud_Normal"
                            : s >= 20 ? "Salud_Regular"
                            : s >= 1  ? "Salud_Baja"
                                      : "Muerte";
    // Writes all five, so the state that no longer holds is cleared. The string_view makes this
    // compare text; plain pointers would compare addresses.
    for (const char* b : {"Salud_Excelente", "Salud_Normal", "Salud_Regular", "Salud_Baja", "Muerte"})
        expresiones->setBool(b, std::string_view(b) == verdadero);
}

void ChZibuExpresiones::expresion() {
    if (!expresiones) return;
    const int s = controladorChZibu->zibuSalud;
    const int a = controladorChZibu->zibuAlimentacion;
    // Health picks the row and feeding the face within it. Health 96 with feeding 95 is "Feliz",
    // but health 92 with the same feeding is "Neutral"; health 30 turns from "Enojada" to "Triste"
    // when feeding drops from 20 to 19.
    const char* verdadero = nullptr;
    if (s >= 95)
        verdadero = a >= 95 ? "Feliz" : a >= 20 ? "Neutral" : a >= 0 ? "Enojada" : nullptr;
    else if (s >= 90)
        verdadero = a >= 20 ? "Neutral" : a >= 0 ? "Enojada" : nullptr;
    else if (s >= 50)
        verdadero = a >= 50 ? "Neutral" : a >= 0 ? "Enojada" : nullptr;
    else if (s >= 20)
        verdadero = a >= 50 ? "Neutral" : a >= 20 ? "Enojada" : a >= 0 ? "Triste" : nullptr;
    else if (s >= 1)
        verdadero = a >= 0 ? "Triste" : nullptr;
    else
        verdadero = "Muerte";
    // A feeding below 0 (never after the pet state's clamp) sets none of them.
    if (!verdadero) return;
    // "Muerte" is also written by estadoCuerpo. The two agree because both choose it exactly when
    // health is below 1; a change to that limit has to be made in both.
    for (const char* b : {"Feliz", "Neutral", "Enojada", "Triste", "Muerte"})
        expresiones->setBool(b, std::string_view(b) == verdadero);
}

// Undoes both flags set by animEstado; without it the pet would stay closed to strokes and
// strikes.
void ChZibuExpresiones::CambiarAnimEstado() {
    valAnimEstado = false;
    if (chZibuContacto) chZibuContacto->permitirGolpe = true;
}

}  // namespace zibu
