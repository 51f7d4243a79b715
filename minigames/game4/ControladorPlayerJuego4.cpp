/*
 * Runs the rover's physics, fuel, boosts, camera and motor sound. fixedUpdate() aims gravity at
 * the planet and rights the rover, while update() drives, eases the camera and the gauge, ends
 * boosts and checks the tank. Trigger contacts only change fuel, boost or game state, and the next
 * update() carries the result on to the gauge and the motor. Everything hangs on the shared menu
 * controller, which says whether the game is running or lost.
 */
#include "minigames/game4/ControladorPlayerJuego4.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/game4/ControladorSonidoJuego4.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu {

namespace {
constexpr glm::vec3 kGravedadNormal{0.0f, -9.81f, 0.0f};
constexpr glm::vec3 kArriba{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kAdelante{0.0f, 0.0f, 1.0f};

// Caps a smoothing step at the whole distance: 10 per second over a frame of 0.2 s gives 2, cut to
// 1, so the value lands on its target instead of swinging past it.
float fraccion(float f) {
    return std::min(f, 1.0f);
}
}  // namespace

void ControladorPlayerJuego4::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego)
        engine().log().error("ControladorPlayerJuego4: the scene has no ControladorMenuJuego");
    controladorSonidoMenuJuego = scene().findFirst<ControladorSonidoMenuJuego>();
    if (!controladorSonidoMenuJuego)
        engine().log().error("ControladorPlayerJuego4: the scene has no ControladorSonidoMenuJuego");
    controladorSonidoJuego4 = scene().findFirst<ControladorSonidoJuego4>();
    if (!controladorSonidoJuego4)
        engine().log().error("ControladorPlayerJuego4: the scene has no ControladorSonidoJuego4");
    rb = gameObject().getComponent<rt::Rigidbody>();
    if (!rb) engine().log().error("ControladorPlayerJuego4: the rover has no rigid body");
    if (!planeta) engine().log().error("ControladorPlayerJuego4: no planet set");
    // The unboosted values are taken here, after the scene has set impulso; boosts are computed
    // from them and end by restoring them.
    impulsoInicial = impulso;
    rotacionVelocidadInicial = rotacionVelocidad;
    cantidadEnergia = kEnergiaInicial;
    startRoutine("ConsumirCombustible", ConsumirCombustible());
}

rt::Routine ControladorPlayerJuego4::ConsumirCombustible() {
    while (cantidadEnergia > 0) {
        // The wait comes before the drain, so the 15 starting units last 15 s if no cell is picked
        // up. The routine finishes at zero and nothing here starts it again.
        co_await rt::WaitSeconds{kPasoConsumo};
        --cantidadEnergia;
    }
}

bool ControladorPlayerJuego4::jugando() const {
    // Not the opposite of perdido(): before play begins both are false.
    return controladorMenuJuego && controladorMenuJuego->GameplayActivo() && !controladorMenuJuego->Perder();
}

bool ControladorPlayerJuego4::perdido() const {
    // Without a controller there is no game to play: nothing is picked up and nothing ends it.
    return !controladorMenuJuego || controladorMenuJuego->Perder();
}

void ControladorPlayerJuego4::fixedUpdate() {
    // Emptied as each physics step begins, so the same object can count again in a later step but
    // not twice in one.
    tocadosEnElPaso_.clear();
    if (!planeta) return;
    rt::SceneObject& o = gameObject();
    // The vector is not normalised, so the pull is as strong as the distance to the centre: 10
    // units away gives 10. It replaces the gravity of the whole physics world, which is why
    // onDestroy() puts the usual one back.
    const glm::vec3 g = planeta->worldPosition() - o.worldPosition();
    engine().subsystem<rt::Physics>().setGravity(g);
    const glm::quat rot = o.worldRotation();
    const glm::quat giro = juego4::desdeHasta(rot * kArriba, -g);
    // The correction multiplies from the left, in world space, and only tilts the rover's up axis
    // onto the outward direction, so its heading is kept as far as the tilt allows.
    juego4::fijarRotacionMundo(o, giro * rot);
}

int ControladorPlayerJuego4::LadoGiro(float x, int anchoPantalla) {
    // Whole-number halves and a floored x make the middle one pixel wide: on a screen 801 wide the
    // half is 400, so x 400.7 gives 0 and x 401 gives 1.
    const float mitad = static_cast<float>(anchoPantalla / 2);
    const float px = std::floor(x);
    if (px < mitad) return -1;
    if (px > mitad) return 1;
    return 0;
}

void ControladorPlayerJuego4::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    // conducir() goes first because it sets the lean that moverCamara() follows in the same frame.
    conducir(dt);
    moverCamara(dt);
    if (habilidadActiva &&
        engine().clock().time - static_cast<double>(tiempoHabilidad) > kDuracionHabilidad) {
        impulso = impulsoInicial;
        rotacionVelocidad = rotacionVelocidadInicial;
        habilidadActiva = false;
        if (particulaPropulsion) particulaPropulsion->stop();
    }
    // Clamped before the gauge and the motor sound read it, so the gauge never aims above 20 and
    // the motor sees exactly 0 on an empty tank.
    limitarEnergia();
    // From 15 towards 19 with a frame of 0.02 s, a fifth of the gap is closed and the gauge shows
    // 15.8.
    energiaActual += (static_cast<float>(cantidadEnergia) - energiaActual) * fraccion(kSuavizadoBarra * dt);
    if (barraEnergia) barraEnergia->setFill(energiaActual / static_cast<float>(kEnergiaMaxima));
    sonidoMotor();
}

void ControladorPlayerJuego4::conducir(float dt) {
    // Reset first, so each early return below lets the camera drift back to the centre.
    objetivoCamara_ = 0.0f;
    if (!jugando()) return;
    rt::SceneObject& o = gameObject();
    const glm::quat rot = o.worldRotation();
    // Scaled by the frame time: 700 over 0.02 s adds a force of 14 along the rover's own forward
    // axis.
    if (rb) rb->addForce(rot * kAdelante * (impulso * dt));
    auto& input = engine().subsystem<rt::Input>();
    if (!input.buttonHeld()) return;
    const int lado = LadoGiro(input.pointerPosition().x, engine().screenWidth());
    if (lado == 0) return;
    // Our frame is right-handed: a torque about plus the up axis turns the nose to the left of a
    // camera behind it, about minus the up axis to its right.
    if (rb) rb->addTorque(rot * kArriba * (-static_cast<float>(lado) * rotacionVelocidad * dt));
    objetivoCamara_ = static_cast<float>(lado) * kObjetivoCamara;
}

void ControladorPlayerJuego4::moverCamara(float dt) {
    if (!camara) return;
    const float fov = camara->fieldOfView();
    const float meta = habilidadActiva ? fovRapido : fovNormal;
    // Starts from the camera's present view, so a boost that ends halfway eases back without a
    // jump: from 60 towards 90, a frame of 0.02 s gives 60.6.
    camara->setFieldOfView(fov + (meta - fov) * fraccion(dt));
    auto& p = camara->gameObject().transform().position;
    // Only x is written; the height and depth of the camera's local position are left as they are.
    p.x += (objetivoCamara_ - p.x) * fraccion(kSuavizadoCamara * dt);
}

void ControladorPlayerJuego4::limitarEnergia() {
    if (cantidadEnergia >= kEnergiaMaxima) cantidadEnergia = kEnergiaMaxima;
    if (cantidadEnergia > 0) return;
    cantidadEnergia = 0;
    // A game already lost, for instance on an obstacle, is not ended a second time when the tank
    // then reads empty.
    if (!controladorMenuJuego || controladorMenuJuego->Perder()) return;
    if (particulaPropulsion) particulaPropulsion->stop();
    controladorMenuJuego->GameOver();
    if (barraEnergiaObjeto) barraEnergiaObjeto->setActive(false);
}

void ControladorPlayerJuego4::sonidoMotor() {
    if (!controladorMenuJuego) return;
    auto* canal = controladorSonidoMenuJuego ? controladorSonidoMenuJuego->audioSFX1 : nullptr;
    // gameplayActivo remembers that the motor was started, so the sounds fire on the change and
    // not in every frame.
    if (controladorMenuJuego->GameplayActivo() && !gameplayActivo) {
        // Must be set before PlaySFXMotor(), which passes the channel's present loop flag on to
        // the player.
        if (canal) canal->loop = true;
        if (controladorSonidoJuego4) controladorSonidoJuego4->PlaySFXMotor();
        gameplayActivo = true;
    } else if (cantidadEnergia <= 0 && gameplayActivo) {
        if (canal) {
            canal->loop = false;
            canal->stop();
        }
        if (controladorSonidoJuego4) controladorSonidoJuego4->PlaySFXDesactivar();
        gameplayActivo = false;
    }
}

void ControladorPlayerJuego4::onTriggerEnter(rt::Collider& otro) {
    const rt::SceneObject* o = &otro.gameObject();
    // The solid body and the trigger volume can both report the same object; without this a cell
    // would give 8 units instead of 4.
    if (std::find(tocadosEnElPaso_.begin(), tocadosEnElPaso_.end(), o) != tocadosEnElPaso_.end()) return;
    tocadosEnElPaso_.push_back(o);
    const std::string& tag = o->tag();
    // perdido() is also true without a menu controller, so this test guards the call through the
    // pointer below.
    if (tag == etiquetas::kPuntaje && !perdido()) {
        controladorMenuJuego->anadirPuntaje();
        // The cap of 20 comes with the next frame.
        cantidadEnergia += kEnergiaCelda;
    }
    if (tag == etiquetas::kHabilidadPlayer && !perdido()) iniciarHabilidad();
    if (tag == etiquetas::kObstaculoPlayer && !perdido()) {
        controladorMenuJuego->GameOver();
        if (barraEnergiaObjeto) barraEnergiaObjeto->setActive(false);
        if (exploradorExplosion) exploradorExplosion->setActive(true);
        if (controladorSonidoJuego4) controladorSonidoJuego4->PlaySFXExplosion();
    }
}

void ControladorPlayerJuego4::iniciarHabilidad() {
    engine().log().info("Impulso");
    // A second boost during one starts the 5 s again with the same values.
    habilidadActiva = true;
    tiempoHabilidad = static_cast<float>(engine().clock().time);
    // Both values come from the initial ones, not the current ones, so boosts do not pile up: 700
    // becomes 1400 and 12 becomes 18, however many follow each other.
    impulso = kFactorImpulso * impulsoInicial;
    rotacionVelocidad = kFactorRotacion * rotacionVelocidadInicial;
    if (particulaPropulsion) particulaPropulsion->play();
    if (controladorSonidoJuego4) controladorSonidoJuego4->PlaySFXBust();
}

void ControladorPlayerJuego4::onDestroy() {
    // Whatever way the scene is left, the next one starts with the usual downward pull.
    engine().subsystem<rt::Physics>().setGravity(kGravedadNormal);
}

void ControladorPlayerJuego4::aportarVolcado(nlohmann::json& minigame) const {
    minigame["combustible"] = cantidadEnergia;
    minigame["energiaActual"] = energiaActual;
    minigame["habilidadActiva"] = habilidadActiva;
}

}  // namespace zibu
