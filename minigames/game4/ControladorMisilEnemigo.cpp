/*
 * Flies one pooled missile through its states: straight flight, homing, then either an immediate
 * return to the pool or a short explosion first. modoAtaque and misilDesactivado decide what
 * update() does, and two named delayed calls, kAtaque and kFin, move the missile on. onEnable()
 * begins a flight and onDisable() cancels what is still pending, so a reused missile carries no
 * timer over from its last one.
 */
#include "minigames/game4/ControladorMisilEnemigo.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
// These names are the keys that tie invoke() to cancelInvoke(); scheduling and cancelling must use
// the same constant.
constexpr const char* kAtaque = "ActivarModoAtaque";
constexpr const char* kFin = "DesactivarObjeto";
}  // namespace

void ControladorMisilEnemigo::start() {
    controladorBaseLanzamisiles = scene().findFirst<ControladorBaseLanzamisiles>();
    if (!controladorBaseLanzamisiles)
        engine().log().error("ControladorMisilEnemigo: the scene has no ControladorBaseLanzamisiles");
    colisionador = gameObject().getComponent<rt::Collider>();
    if (!colisionador) engine().log().error("ControladorMisilEnemigo: the missile has no collider");
    modoAtaque = false;
    misilDesactivado = false;
    programarAtaque();
}

void ControladorMisilEnemigo::onEnable() {
    // modoAtaque is not reset here, since onTriggerEnter() clears it before it sends a missile
    // back.
    misilDesactivado = false;
    if (refMisil) refMisil->setActive(true);
    if (explosion) explosion->setActive(false);
    programarAtaque();
}

void ControladorMisilEnemigo::onDisable() {
    // Scheduled calls outlive the deactivation: a missile taken back inside its first second would
    // otherwise home in from the start of its next flight, and a pending end would take it back twice.
    cancelInvoke(kAtaque);
    cancelInvoke(kFin);
}

void ControladorMisilEnemigo::programarAtaque() {
    // Cancelling first leaves one pending call even when onEnable() and start() both schedule it.
    cancelInvoke(kAtaque);
    invoke(kAtaque, kTiempoRecto, [this] { ActivarModoAtaque(); });
}

void ControladorMisilEnemigo::ActivarModoAtaque() {
    if (colisionador) colisionador->setEnabled(true);
    modoAtaque = true;
}

void ControladorMisilEnemigo::update() {
    if (misilDesactivado) return;
    const float dt = static_cast<float>(engine().clock().deltaTime);
    rt::SceneObject& o = gameObject();
    const glm::vec3 adelante = o.worldRotation() * glm::vec3(0.0f, 0.0f, 1.0f);
    if (!modoAtaque) {
        // At a velocidad of 6 this is 9 units a second.
        o.setWorldPosition(o.worldPosition() + adelante * (kFactorRecto * velocidad * dt));
        return;
    }
    jugador = scene().findFirstWithTag(etiquetas::kPlayer);
    // The step uses the old heading; the turn below shows in the next frame's step.
    o.setWorldPosition(o.worldPosition() + adelante * (velocidad * dt));
    if (!jugador) return;
    glm::vec3 dir = jugador->worldPosition() - o.worldPosition();
    const float largo = glm::length(dir);
    // A missile practically on top of the rover gets a zero direction instead of a division by
    // almost nothing.
    dir = largo > kLongitudMinima ? dir / largo : glm::vec3(0.0f);
    const glm::quat hacia = juego4::mirando(dir);
    // With velocidadGiro 2 and a frame of 0.02 s, 4% of the remaining turn is made; the cap keeps
    // a long frame from turning past the rover.
    juego4::fijarRotacionMundo(o, glm::slerp(o.worldRotation(), hacia, std::min(velocidadGiro * dt, 1.0f)));
}

void ControladorMisilEnemigo::onTriggerEnter(rt::Collider& otro) {
    // A missile already taken back (a second contact of the same step) counts nothing more.
    if (!gameObject().activeSelf()) return;
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kPlayer) {
        modoAtaque = false;
        volverAlPool();
        return;
    }
    if (tag == etiquetas::kLimitePlayer) {
        modoAtaque = false;
        // Stops update(), so the explosion stays where the contact happened.
        misilDesactivado = true;
        if (refMisil) refMisil->setActive(false);
        if (explosion) explosion->setActive(true);
        if (colisionador) colisionador->setEnabled(false);
        // Hit inside its first second, the wreck must not get its collider back nor start homing.
        cancelInvoke(kAtaque);
        cancelInvoke(kFin);
        invoke(kFin, kTiempoExplosion, [this] { DesactivarObjeto(); });
    }
}

void ControladorMisilEnemigo::DesactivarObjeto() {
    volverAlPool();
}

void ControladorMisilEnemigo::volverAlPool() {
    // Without a base there is no pool to return to, so the missile just switches itself off.
    if (controladorBaseLanzamisiles)
        controladorBaseLanzamisiles->Devolver(gameObject());
    else
        gameObject().setActive(false);
}

// A copied missile must drive its own collider, body and explosion; jugador and the base are
// looked up in the scene instead.
void ControladorMisilEnemigo::relinkCopy(const rt::CopyMap& m) {
    m.relink(colisionador);
    m.relink(refMisil);
    m.relink(explosion);
}

}  // namespace zibu
