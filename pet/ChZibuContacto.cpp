/*
 * Turns pointer and touch input into hover, stroke and strike on the pet. A press stores its time,
 * and the release or a later finger movement is judged by the time since then. Strokes and strikes
 * both close the pet to further strikes through one flag, which a delayed call opens again;
 * ChZibuExpresiones uses the same flag around its own animations. An accepted gesture also
 * restarts the wait before the next of those animations.
 */
#include "pet/ChZibuContacto.hpp"

#include "core/ControladorChZibu.hpp"
#include "home/ControladorUIMenuPrincipal.hpp"
#include "pet/ChZibuExpresiones.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
bool mostrado(const rt::SceneObject* o) {
    return o && o->activeInHierarchy();
}
}  // namespace

void ChZibuContacto::start() {
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    chZibuExpresiones = scene().findFirst<ChZibuExpresiones>();
    controladorUIMenuPrincipal = scene().findFirst<ControladorUIMenuPrincipal>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    zibuContacto = zibuContacto2 = zibuContacto3 = false;
    permitirGolpe = true;
    coll = gameObject().getComponent<rt::Collider>();
    camara = rt::Camera::main(scene());
    // An animator assigned beforehand is kept; the pet's own is only the fallback.
    if (!golpear) golpear = gameObject().getComponent<rt::Animator>();
}

void ChZibuContacto::update() {
    auto& input = engine().subsystem<rt::Input>();
    // Over the pet: the pointer's ray against the pet's collider alone.
    zibuContacto = false;
    if (coll && camara) {
        rt::RaycastHit hit;
        zibuContacto = coll->raycast(camara->screenPointToRay(input.pointerPosition()), kDistanciaRayo, hit);
    }
    if (!controladorChZibu) return;
    const double ahora = engine().clock().time;
    const bool animEstado = chZibuExpresiones && chZibuExpresiones->ValAnimEstado();
    // The wait runs from the last accepted press: after a press at 2.0 s, movement at 2.4 s is
    // ignored and at 2.6 s it strokes. A pet with stamina below 1 cannot be stroked.
    if (input.touchCount() > 0 && input.touch(0).phase == rt::TouchPhase::Moved &&
        mostrado(uiMenuPrincipal) && ahora - tiempoClic > kEsperaCaricia + rt::kTimeEpsilon && !animEstado &&
        controladorChZibu->zibuEstamina >= 1) {
        // A stroke, wherever the finger is: strikes stay closed until 1.5 s after it stops moving.
        zibuContacto2 = true;
        cerrarGolpes(kEnfriamientoCaricia);
        if (chZibuExpresiones) chZibuExpresiones->GuardarTiempoAhora();
        return;
    }
    // A finger that stops but stays down leaves the stroke flag set; lifting it clears the flag.
    if (input.touchCount() > 0 && input.touch(0).phase == rt::TouchPhase::Ended) zibuContacto2 = false;
}

void ChZibuContacto::cerrarGolpes(double segundos) {
    permitirGolpe = false;
    // Without the cancel, an older countdown would open the pet too early. Stroke frames at 1.0 s
    // and 2.0 s must reopen it at 3.5 s, not at 2.5 s.
    cancelInvoke("ActivarPermitirGolpe");
    invoke("ActivarPermitirGolpe", segundos, [this] { ActivarPermitirGolpe(); });
}

void ChZibuContacto::ActivarPermitirGolpe() {
    permitirGolpe = true;
}

void ChZibuContacto::onPointerDown(const rt::PointerEvent&) {
    const bool foto = controladorUIMenuPrincipal && mostrado(controladorUIMenuPrincipal->interfazModoFoto);
    // A refused press leaves tiempoClic as it was, so its release is measured from the last
    // accepted press.
    if (foto || (controladorChZibu && controladorChZibu->zibuSalud == 0)) {
        zibuContacto3 = false;
        return;
    }
    zibuContacto3 = true;
    tiempoClic = engine().clock().time;
}

void ChZibuContacto::onPointerUp(const rt::PointerEvent&) {
    const double ahora = engine().clock().time;
    const bool animEstado = chZibuExpresiones && chZibuExpresiones->ValAnimEstado();
    // Times are sums of frame times: compare with a tolerance so that 12 frames of 1/60 s count as 0.2 s.
    if (ahora - tiempoClic < kTiempoGolpe - rt::kTimeEpsilon && !animEstado && mostrado(uiMenuPrincipal) &&
        permitirGolpe && controladorChZibu) {
        auto& z = *controladorChZibu;
        permitirGolpe = false;
        if (chZibuExpresiones) chZibuExpresiones->GuardarTiempoAhora();
        const float r = engine().random().value();
        // A draw below 0.9 is a light strike, the rest a hard one that leaves the pet dizzy and
        // closed for longer.
        if (r < 0.9f) {
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlaySFXGolpeSuave();
            cerrarGolpes(kEnfriamientoGolpeSuave);
            if (particulaToque) particulaToque->play();
            if (golpear) {
                // The index has to be 0, 1 or 2, the range of activadorGolpe.
                golpear->setTrigger(
                    activadorGolpe[static_cast<std::size_t>(engine().random().rangeInt(0, 3))]);
                golpear->setTrigger("Golpe");
            }
            z.dormir = false;
            // Waking alone would not last at stamina 0, because ChZibuExpresiones::sueno puts the
            // pet back to sleep there. 10 keeps it awake but still within the range of the tired
            // bubble.
            if (z.zibuEstamina <= 10) z.zibuEstamina = 10;
        } else {
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlaySFXGolpeFuerte();
            cerrarGolpes(kEnfriamientoGolpeFuerte);
            if (golpear) golpear->setTrigger("Mareada");
            if (chZibuExpresiones && chZibuExpresiones->particulaMareada)
                chZibuExpresiones->particulaMareada->play();
            z.dormir = false;
            if (chZibuExpresiones && chZibuExpresiones->particulaGolpe)
                chZibuExpresiones->particulaGolpe->play();
            // The hard strike lifts stamina to 20, past the limit of 10 at which the tired bubble
            // shows.
            if (z.zibuEstamina <= 10) z.zibuEstamina = 20;
        }
    }
    // Cleared whether or not the release was a strike, since ChZibuExpresiones starts no animation
    // while it is set.
    zibuContacto3 = false;
}

}  // namespace zibu
