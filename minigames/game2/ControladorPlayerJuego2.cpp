/*
 * Steers the player's ship, fires its shots and handles its contacts. Each frame update first
 * moves the ship and then, if the game is on and the pointer is held, lets disparar advance the
 * firing timer and launch a pair from the pool. onTriggerEnter adds points or ends the game, and
 * jugando() gates steering, firing and the crash, after which mover switches to carrying the
 * wreck.
 */
#include "minigames/game2/ControladorPlayerJuego2.hpp"

#include <algorithm>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/Giros.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorPlayerJuego2::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorPlayerJuego2: the scene has no ControladorMenuJuego");
    if (!plantillaBalas) engine().log().error("ControladorPlayerJuego2: no shot template");
    listaBalas.clear();
    if (auto* a = gameObject().getComponent<rt::Animator>()) animacionPlayer = a;
    if (auto* c = gameObject().getComponent<rt::AudioSource>()) canalAudio = c;
    auto& azar = engine().random();
    // Drawn once per axis, so the wreck tumbles at a constant rate; a draw of 45 turns it 45
    // degrees in a second.
    velGiroPerder.x = azar.range(-kGiroPerderMaximo, kGiroPerderMaximo);
    velGiroPerder.y = azar.range(-kGiroPerderMaximo, kGiroPerderMaximo);
    velGiroPerder.z = azar.range(-kGiroPerderMaximo, kGiroPerderMaximo);
}

bool ControladorPlayerJuego2::jugando() const {
    return controladorMenuJuego && controladorMenuJuego->GameplayActivo() && !controladorMenuJuego->Perder();
}

void ControladorPlayerJuego2::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    mover(dt);
    if (jugando() && engine().subsystem<rt::Input>().buttonHeld()) disparar(dt);
}

void ControladorPlayerJuego2::mover(float dt) {
    if (!controladorMenuJuego) return;
    rt::SceneObject& nave = gameObject();
    if (jugando()) {
        // The share of the remaining bank covered this frame: 0.1 at 0.02 s. The clamp keeps a
        // frame longer than 0.2 s from swinging past the goal.
        const float k = std::clamp(kSuavizado * dt, 0.0f, 1.0f);
        auto& input = engine().subsystem<rt::Input>();
        if (input.touchCount() == 0) {
            rotacionZ += (0.0f - rotacionZ) * k;
        } else {
            movimientoTouch = input.touch(0);
            // A finger that rests without moving changes neither place nor bank; the ship levels
            // out only when no finger touches.
            if (movimientoTouch.phase == rt::TouchPhase::Moved) {
                const float dx = movimientoTouch.deltaPosition.x;
                glm::vec3 p = nave.worldPosition();
                // The finger's delta is already a distance, so it is not multiplied by dt: 100
                // pixels move the ship 1 unit.
                p.x += dx * velPlayer;
                if (dx > 0.0f)
                    rotacionZ += (-kInclinacion - rotacionZ) * k;
                else if (dx < 0.0f)
                    rotacionZ += (kInclinacion - rotacionZ) * k;
                p.x = std::clamp(p.x, -kLimiteX, kLimiteX);
                nave.setWorldPosition(p);
            }
        }
        giros::fijarRotacionMundo(nave, giros::euler({0.0f, 0.0f, rotacionZ}));
    } else if (controladorMenuJuego->Perder() && !controladorMenuJuego->GameplayActivo()) {
        nave.setWorldPosition(nave.worldPosition() + glm::vec3(0.0f, kSubidaPerder * dt, 0.0f));
        giros::girarLocal(nave, velGiroPerder * dt);
    }
}

void ControladorPlayerJuego2::disparar(float dt) {
    if (animacionPlayer) animacionPlayer->setBool("Modo_ataque", true);
    PoolObjetos p = pool();
    if (!p.avanzar(dt, tiempoSpaw)) return;
    if (!plantillaBalas) return;
    lanzarBala(p, kCanonIzquierdo);
    if (canalAudio) canalAudio->play();
    lanzarBala(p, kCanonDerecho);
    // Both shots of the volley are counted here at once, but each comes back on its own through
    // DevolverBala.
    p.contar(2);
}

void ControladorPlayerJuego2::lanzarBala(PoolObjetos& p, const glm::vec3& canon) {
    const glm::vec3 boca = giros::puntoMundo(gameObject(), canon);
    // A reused shot needs no new rotation: it got one when it was copied, and ControladorBala
    // moves it without turning it.
    if (rt::SceneObject* bala = p.tomar()) {
        bala->setWorldPosition(boca);
        bala->setActive(true);
        return;
    }
    rt::SceneObject& nueva = p.copiar(scene(), *plantillaBalas);
    nueva.setWorldPosition(boca);
    // World identity rather than the ship's rotation, so shots fly along +z even while the ship
    // banks; only the muzzle point follows the bank.
    giros::fijarRotacionMundo(nueva, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    nueva.setActive(true);
}

void ControladorPlayerJuego2::DevolverBala(rt::SceneObject& bala) {
    pool().devolver(bala);
}

void ControladorPlayerJuego2::onTriggerEnter(rt::Collider& otro) {
    if (!controladorMenuJuego) return;
    const std::string& tag = otro.gameObject().tag();
    if (tag == etiquetas::kPuntaje) {
        controladorMenuJuego->anadirPuntaje();
        return;
    }
    // Scoring above does not depend on jugando(), but a crash does, so an obstacle touched outside
    // play changes nothing.
    if (tag != etiquetas::kObstaculoPlayer || !jugando()) return;
    if (naveMorvik) naveMorvik->setActive(false);
    if (naveMorvikExplosion) naveMorvikExplosion->setActive(true);
    if (sonidoChoque) sonidoChoque->play();
    controladorMenuJuego->GameOver();
}

void ControladorPlayerJuego2::relinkCopy(const rt::CopyMap& m) {
    // These three links are set by the scene; start finds the animator and the shot channel again
    // on the ship's own object.
    m.relink(naveMorvik);
    m.relink(naveMorvikExplosion);
    m.relink(sonidoChoque);
}

std::vector<EstadoPool> ControladorPlayerJuego2::estadoPools() const {
    return {{"balas", numBalas, listaBalas.size(), copias_, maxBalas}};
}

}  // namespace zibu
