/*
 * Drives the pet's answer to the pointer, frame by frame. The stroke is judged first, then the
 * frame goes to either the gaze or the turn: an open food menu wins, and turning needs the main or
 * photo menu and no contact reported by ZibuContacto3(). The ease back to rest comes last and
 * depends on regresarZibu, which the turn sets and clears. start() has to run before this, as it
 * finds the other components and stores the rest rotation.
 */
#include "pet/ChZibuMirarGirar.hpp"

#include <algorithm>

#include "core/ControladorChZibu.hpp"
#include "pet/ChZibuContacto.hpp"
#include "pet/ChZibuExpresiones.hpp"
#include "pet/ControladorUIAlimentos.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

namespace zibu {

namespace {
bool mostrado(const rt::SceneObject* o) {
    return o && o->activeInHierarchy();
}
}  // namespace

// Treating a size below 1 as 1 avoids a division by zero. With a width of 1080, x = 810 gives (810
// - 540) / 1080 * 2 = 0.5.
glm::vec2 ChZibuMirarGirar::PosicionNormalizada(glm::vec2 p, int ancho, int alto) {
    const float w = static_cast<float>(std::max(ancho, 1)), h = static_cast<float>(std::max(alto, 1));
    return {(p.x - static_cast<float>(ancho / 2)) / w * 2.0f,
            (p.y - static_cast<float>(alto / 2)) / h * 2.0f};
}

void ChZibuMirarGirar::start() {
    chZibuContacto = scene().findFirst<ChZibuContacto>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    chZibuExpresiones = scene().findFirst<ChZibuExpresiones>();
    controladorUIAlimentos = scene().findFirst<ControladorUIAlimentos>();
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    mirar = gameObject().getComponent<rt::Animator>();
    rotacionInicialZibu = gameObject().worldRotation();
    regresarZibu = false;
    modoFoto = false;
}

void ChZibuMirarGirar::update() {
    caricia();
    if (controladorUIAlimentos && mostrado(controladorUIAlimentos->interfazSubMenuAlimentos)) {
        ZibuMirar();
    } else if (!(chZibuContacto && chZibuContacto->ZibuContacto3()) &&
               (mostrado(uiMenuPrincipal) || mostrado(uiMenuFoto))) {
        ZibuGirar();
    }
    RegresarGiro();
}

void ChZibuMirarGirar::caricia() {
    if (!chZibuContacto || !controladorChZibu) return;
    const auto& c = *chZibuContacto;
    // A health of 21 is the lowest that accepts a stroke; at 20 the else branch runs.
    const bool acariciando = mostrado(uiMenuPrincipal) && c.ZibuContacto() && c.ZibuContacto2() &&
                             c.ZibuContacto3() && controladorChZibu->zibuSalud >= 21 &&
                             !controladorChZibu->dormir;
    if (acariciando) {
        if (mirar) mirar->setBool("Caricia", true);
        // After a voice the flag blocks the next one until AcariciarAudio() clears it, or until
        // ZibuContacto2() turns false.
        if (!audioReproducido) {
            if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayVocesAcariciando_1();
            audioReproducido = true;
            // Calls still pending from before this stroke would otherwise clear the flag in the
            // middle of it and start the voice again.
            cancelInvoke("AcariciarAudio");
        }
    } else {
        if (mirar) mirar->setBool("Caricia", false);
        // One more pending call per frame without a stroke; a new voice cancels them all.
        invoke("AcariciarAudio", kEsperaVozCaricia, [this] { AcariciarAudio(); });
    }
    if (!c.ZibuContacto2()) audioReproducido = false;
}

void ChZibuMirarGirar::AcariciarAudio() {
    audioReproducido = false;
}

void ChZibuMirarGirar::ZibuMirar() {
    auto& input = engine().subsystem<rt::Input>();
    glm::vec2 objetivo{0.0f};
    const bool sigue = input.buttonHeld() && chZibuContacto && chZibuContacto->permitirGolpe &&
                       chZibuExpresiones && !chZibuExpresiones->ValAnimEstado() && controladorChZibu &&
                       !controladorChZibu->zibuMuerte && controladorUIAlimentos &&
                       controladorUIAlimentos->AlimentoSeleccionado() && !controladorChZibu->dormir;
    // If a condition fails, the target stays at the centre, so the gaze eases back instead of
    // stopping where it was.
    if (sigue)
        objetivo =
            PosicionNormalizada(input.pointerPosition(), engine().screenWidth(), engine().screenHeight()) *
            velocidadBleendTree;
    if (!mirar) return;
    // The share of the remaining gap closed this frame: 0.02 s gives 0.1, so a gap of 0.5 shrinks
    // by 0.05. The clamp keeps frames longer than 0.2 s from overshooting.
    const float k = std::clamp(5.0f * static_cast<float>(engine().clock().deltaTime), 0.0f, 1.0f);
    const float x = mirar->getFloat("Mirar_X"), y = mirar->getFloat("Mirar_Y");
    mirar->setFloat("Mirar_X", x + (objetivo.x - x) * k);
    mirar->setFloat("Mirar_Y", y + (objetivo.y - y) * k);
}

void ChZibuMirarGirar::ZibuGirar() {
    auto& input = engine().subsystem<rt::Input>();
    if (input.buttonHeld()) {
        const float m = input.axis("Mouse X");
        const float grados = m * velRotacionZibu * static_cast<float>(engine().clock().deltaTime);
        auto& t = gameObject().transform();
        // Multiplying on the left turns about the parent's vertical axis, whatever way the pet
        // already faces.
        t.rotation = glm::angleAxis(glm::radians(grados), glm::vec3(0, -1, 0)) * t.rotation;
        // RegresarGiro() runs later in the same frame and would pull against the drag if this
        // stayed set.
        regresarZibu = false;
    } else if (input.buttonReleased()) {
        regresarZibu = true;
    }
}

void ChZibuMirarGirar::RegresarGiro() {
    // Photo mode only pauses the return: regresarZibu is kept, so the ease can go on once modoFoto
    // is false.
    if (!regresarZibu || modoFoto) return;
    const float f = std::clamp(5.0f * static_cast<float>(engine().clock().deltaTime), 0.0f, 1.0f);
    auto& t = gameObject().transform();
    glm::quat objetivo = rotacionInicialZibu;
    if (glm::dot(t.rotation, objetivo) < 0.0f) objetivo = -objetivo;  // the short way round
    // Blending component by component shortens the quaternion, so it is normalized to remain a
    // pure rotation.
    t.rotation = glm::normalize(glm::quat(
        t.rotation.w + (objetivo.w - t.rotation.w) * f, t.rotation.x + (objetivo.x - t.rotation.x) * f,
        t.rotation.y + (objetivo.y - t.rotation.y) * f, t.rotation.z + (objetivo.z - t.rotation.z) * f));
}

}  // namespace zibu
