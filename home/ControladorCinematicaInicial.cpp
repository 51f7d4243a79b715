/*
 * Runs the opening cinematic from its first frame to the home menu. start() puts the camera at the
 * cinematic placement, marks the cinematic as active on the pet's controller and schedules the end
 * of the intro panel. BotonPressStart() then closes the title and schedules two steps:
 * MoverCamara() lets update() move the camera, and ActivarMenuPrincipal() shows the menu, switches
 * this object off and clears the mark.
 */
#include "home/ControladorCinematicaInicial.hpp"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/ControladorChZibu.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"
#include "shared/ControladorSonidoPrincipal.hpp"

#ifndef ZIBU_VERSION
#error "ZIBU_VERSION must come from the build"
#endif

namespace zibu {

namespace {

// Accepts null, so a part that was not assigned is skipped.
void mostrar(rt::SceneObject* o, bool on) {
    if (o) o->setActive(on);
}

// The camera may hang under another object: its local rotation is what gives that world rotation.
void girarEnMundo(rt::SceneObject& o, const glm::quat& mundo) {
    const glm::quat padre = o.parent() ? o.parent()->worldRotation() : glm::quat(1, 0, 0, 0);
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted world rotation; the order of the factors matters.
    o.transform().rotation = glm::normalize(glm::inverse(padre) * mundo);
}

}  // namespace

std::string ControladorCinematicaInicial::versionJuego() {
    return ZIBU_VERSION;
}

void ControladorCinematicaInicial::start() {
    controladorSonidoPrincipal = scene().findFirst<ControladorSonidoPrincipal>();
    controladorChZibu = scene().findFirst<ControladorChZibu>();
    animTitulo = gameObject().getComponent<rt::Animator>();
    if (objectCamara && posicionCinematica) {
        objectCamara->setWorldPosition(posicionCinematica->worldPosition());
        girarEnMundo(*objectCamara, posicionCinematica->worldRotation());
    }
    // Stays true until ActivarMenuPrincipal() clears it, so that call must be reached for the
    // pet's needs to resume.
    if (controladorChZibu) controladorChZibu->cinematicaActiva = true;
    if (textVersion) textVersion->text = "ver " + versionJuego();
    invoke("DesactivarPanelIntroduccion", kPanelIntroduccion, [this] { DesactivarPanelIntroduccion(); });
}

void ControladorCinematicaInicial::update() {
    if (camaraMoviendose) moverCamara(static_cast<float>(engine().clock().deltaTime));
}

void ControladorCinematicaInicial::moverCamara(float dt) {
    if (!objectCamara || !posicionGameplay) return;
    const glm::vec3 desde = objectCamara->worldPosition(), hacia = posicionGameplay->worldPosition();
    const float paso = kVelocidadCamara * dt;
    const glm::vec3 falta = hacia - desde;
    const float distancia = glm::length(falta);
    // The last step lands exactly on the target: at 50 units per second and 0.02 s a step is 1
    // unit, so 0.4 left is covered at once. A distance of 0 takes this branch too, which avoids
    // dividing by it.
    objectCamara->setWorldPosition(distancia <= paso ? hacia : desde + falta * (paso / distancia));

    const glm::quat actual = objectCamara->worldRotation(), meta = posicionGameplay->worldRotation();
    // The shorter way round: q and -q are the same rotation.
    const float coseno = std::min(1.0f, std::abs(glm::dot(actual, meta)));
    // The dot product is the cosine of half the angle, hence the factor 2: 0.966 gives about 30
    // degrees, or 3 s of turning. Capping it at 1 keeps rounding from making acos return NaN.
    const float angulo = glm::degrees(2.0f * std::acos(coseno));
    if (angulo <= 0.0f) return;
    const float giro = kGiroCamara * dt;
    girarEnMundo(*objectCamara, giro >= angulo ? meta : glm::slerp(actual, meta, giro / angulo));
}

void ControladorCinematicaInicial::BotonPressStart() {
    if (controladorSonidoPrincipal) controladorSonidoPrincipal->PlayUIStart();
    mostrar(textPressStart, false);
    // With the button hidden, a second tap cannot schedule the steps below again.
    mostrar(botonPressStart, false);
    if (animTitulo) animTitulo->setTrigger(kCerrarTitulo);
    invoke("MoverCamara", kEsperaCamara, [this] { MoverCamara(); });
    // Both delays count from the tap, so the camera has about 2.5 s to travel: at most 125 units
    // and 25 degrees at the set speeds. Keep this in mind when changing a placement, a speed or a
    // delay.
    invoke("ActivarMenuPrincipal", kEsperaMenu, [this] { ActivarMenuPrincipal(); });
}

void ControladorCinematicaInicial::MoverCamara() {
    camaraMoviendose = true;
}

void ControladorCinematicaInicial::ActivarMenuPrincipal() {
    mostrar(menuPrincipal, true);
    gameObject().setActive(false);
    if (controladorChZibu) controladorChZibu->cinematicaActiva = false;
}

void ControladorCinematicaInicial::DesactivarPanelIntroduccion() {
    mostrar(panelIntroduccion, false);
}

}  // namespace zibu
