/*
 * Runs an enemy ship from its entrance to its attack. onEnable lifts the ship and schedules the
 * attack mode, and update slides it to its place and, once the mode is on and the game is being
 * played, calls atacar, which aims on every frame and fires when the pool's timer allows. Shots
 * leave through disparar and come back through DevolverBala, both working on the same free list
 * and count.
 */
#include "minigames/game2/ControladorEnemigo.hpp"

#include <algorithm>
#include <cctype>
#include <glm/geometric.hpp>

#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game2/ControladorBalaEnemigo.hpp"
#include "minigames/game2/Giros.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

namespace {
constexpr const char* kAtaque = "ActivarModoAtaque";

// Moves at most `paso` toward the target and returns the target itself once it is within reach, so
// the ship neither overshoots nor divides by a zero length. At 2 units a second the 5-unit drop
// takes 2.5 s.
glm::vec3 haciaDestino(const glm::vec3& desde, const glm::vec3& hasta, float paso) {
    const glm::vec3 d = hasta - desde;
    const float largo = glm::length(d);
    if (largo <= paso || largo == 0.0f) return hasta;
    return desde + d / largo * paso;
}
}  // namespace

void ControladorEnemigo::onEnable() {
    // A call left from an earlier showing would start the attack before the full wait has passed.
    cancelInvoke(kAtaque);
    invoke(kAtaque, kEsperaAtaque, [this] { ActivarModoAtaque(); });
    modoAtaque = false;
    gameObject().transform().position.y = kAlturaEntrada;
}

void ControladorEnemigo::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorEnemigo: the scene has no ControladorMenuJuego");
    if (!plantillaBalasEnemigas) engine().log().error("ControladorEnemigo: no enemy shot template");
    listaBalas.clear();
    const glm::vec3 p = gameObject().transform().position;
    // The height is 0 rather than p.y, because onEnable sets the local height to 5 for the
    // entrance.
    posicionDestino = {p.x, 0.0f, p.z};
    if (auto* c = gameObject().getComponent<rt::AudioSource>()) canalAudio = c;
    if (auto* a = gameObject().getComponent<rt::Animator>()) animacionEnemigo = a;
}

bool ControladorEnemigo::jugando() const {
    return controladorMenuJuego && controladorMenuJuego->GameplayActivo();
}

void ControladorEnemigo::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    auto& t = gameObject().transform();
    t.position = haciaDestino(t.position, posicionDestino, velocidadMovimiento * dt);
    // Tested before the attack as well as after it, so that neither the frame of the loss nor a
    // pending ActivarModoAtaque that runs after it lets the ship fire once more.
    if (!jugando()) modoAtaque = false;
    if (modoAtaque) atacar(dt);
    if (!jugando()) modoAtaque = false;
}

void ControladorEnemigo::atacar(float dt) {
    if (animacionEnemigo) animacionEnemigo->setTrigger("modo_ataque");
    apuntar(dt);
    PoolObjetos p = pool();
    if (!p.avanzar(dt, tiempoSpaw)) return;
    disparar();
}

void ControladorEnemigo::apuntar(float dt) {
    if (!naveEnegima || !mirarPlayer) return;
    glm::vec3 d = mirarPlayer->worldPosition() - naveEnegima->worldPosition();
    const float largo = glm::length(d);
    d = largo > 1e-5f ? d / largo : glm::vec3(0.0f);
    const glm::quat objetivo = giros::mirando(d);
    // The share of the remaining turn made this frame: 0.04 for a 0.02 s frame. The cap at 1 keeps
    // a frame longer than 0.5 s from turning past the target.
    const float f = std::min(velocidadGiro * dt, 1.0f);
    giros::fijarRotacionMundo(*naveEnegima, glm::slerp(naveEnegima->worldRotation(), objetivo, f));
}

void ControladorEnemigo::disparar() {
    if (!plantillaBalasEnemigas) return;
    const glm::vec3 boca = giros::puntoMundo(gameObject(), kCanon);
    // The shot takes the rotation of the ship's own object, not that of naveEnegima. It is
    // therefore aimed only when naveEnegima is the ship itself; with a child model there, it flies
    // straight ahead.
    const glm::quat giro = gameObject().worldRotation();
    PoolObjetos p = pool();
    rt::SceneObject* bala = p.tomar();
    if (!bala) bala = &p.copiar(scene(), *plantillaBalasEnemigas);
    bala->setWorldPosition(boca);
    giros::fijarRotacionMundo(*bala, giro);
    // The shot belongs to the ship that fired it, whichever template it came from.
    if (auto* c = bala->getComponent<ControladorBalaEnemigo>()) c->controladorEnemigo = this;
    // Shown last, because showing opens the flight and starts its time-out; place, rotation and
    // owner must be set by then.
    bala->setActive(true);
    if (canalAudio) canalAudio->play();
    if (animacionEnemigo) animacionEnemigo->setTrigger("disparar");
    p.contar();
}

void ControladorEnemigo::ActivarModoAtaque() {
    modoAtaque = true;
}

void ControladorEnemigo::DevolverBala(rt::SceneObject& bala) {
    pool().devolver(bala);
}

void ControladorEnemigo::relinkCopy(const rt::CopyMap& m) {
    // Only the model link goes through the map; start looks up the sound channel and the animator
    // on the ship's own object.
    m.relink(naveEnegima);
}

std::vector<EstadoPool> ControladorEnemigo::estadoPools() const {
    const std::string& nombre = gameObject().name();
    // Steps back over the trailing digits. A name without digits is used whole after a space, so
    // "Nave" gives "balasEnemigas Nave".
    auto inicio = nombre.end();
    while (inicio != nombre.begin() && std::isdigit(static_cast<unsigned char>(*(inicio - 1)))) --inicio;
    const std::string numero(inicio, nombre.end());
    return {{"balasEnemigas" + (numero.empty() ? " " + nombre : numero), numBalasEnemigas, listaBalas.size(),
             copias_, maxBalas}};
}

}  // namespace zibu
