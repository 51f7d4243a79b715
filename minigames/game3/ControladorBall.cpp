/*
 * Drives the ball through launch, bounces and burst. Lanzamiento frees it and sets movimiento;
 * from then on fixedUpdate keeps the body's direction but forces its speed to velocidad.
 * onCollisionEnter sorts contacts by tag: scoring ones raise velocidad, an obstacle ends the game,
 * and the rest only bounce. ControladorGeneradorGlobos reads velocidad too, so a change here also
 * changes the pace of the balloons.
 */
#include "minigames/game3/ControladorBall.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorSonidoJuego3.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorBall::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    if (!controladorMenuJuego) engine().log().error("ControladorBall: the scene has no ControladorMenuJuego");
    controladorSonidoJuego3 = scene().findFirst<ControladorSonidoJuego3>();
    if (!controladorSonidoJuego3)
        engine().log().error("ControladorBall: the scene has no ControladorSonidoJuego3");
    esferaCollider = gameObject().getComponent<rt::SphereCollider>();
    rbBall = gameObject().getComponent<rt::Rigidbody>();
    if (!esferaCollider || !rbBall)
        engine().log().error("ControladorBall: the ball needs a sphere collider and a body");
}

void ControladorBall::update() {
    // The cap is applied here and not where a balloon adds speed, so a sum above 50 lasts until
    // the next frame's update.
    if (velocidad >= kVelocidadMaxima) velocidad = kVelocidadMaxima;
}

void ControladorBall::fixedUpdate() {
    // Whatever the bounces did to its speed, the ball flies at exactly `velocidad`.
    if (movimiento && rbBall) rbBall->setVelocity(VelocidadConstante(rbBall->velocity(), velocidad));
}

glm::vec3 ControladorBall::VelocidadConstante(const glm::vec3& v, float vel) {
    const float largo = glm::length(v);
    // A velocity of (3, 4, 0) at speed 10 gives (6, 8, 0). Near zero there is no direction to
    // keep, and dividing by the length could give invalid numbers, so the result is zero.
    const glm::vec3 direccion = largo > kLongitudMinima ? v / largo : glm::vec3(0.0f);
    return direccion * vel;
}

void ControladorBall::Lanzamiento() {
    // Without a menu controller there is no way to tell that play is on, so the ball stays at
    // rest.
    if (!controladorMenuJuego || !controladorMenuJuego->GameplayActivo() || controladorMenuJuego->Perder())
        return;
    // Cut from its parent, the ball no longer follows it.
    gameObject().setParent(nullptr);
    if (rbBall) {
        // A ball the scene kept kinematic while it rested flies freely from now on.
        if (rbBall->isKinematic()) rbBall->setKinematic(false);
        // Only the direction of velocidadInicial lasts: the next fixedUpdate rescales it to
        // velocidad.
        rbBall->setVelocity(velocidadInicial);
    }
    movimiento = true;
}

glm::vec3 ControladorBall::Empujon(glm::vec3 v, float r, float r2) {
    float k = kEmpujon;
    if (std::abs(v.x) < kEjeLento) {
        k = r < 0.5f ? -kEmpujon : kEmpujon;
        v.x += k;
    }
    // k keeps the sign drawn for x. With v = (0.5, 0.2, 0), r = 0.3 and r2 = 0.8, k is -5, x
    // becomes -4.5 and y becomes -4.8; r2 = 0.3 would make y 5.2. If x was fast enough, k is still
    // +5.
    if (std::abs(v.y) < kEjeLento) v.y += r2 < 0.5f ? -k : k;
    return v;
}

void ControladorBall::VelocidadRandom() {
    if (!rbBall) return;
    const glm::vec3 v = rbBall->velocity();
    // Draw only for the axes that need it, so the seeded sequence stays the same as the rule's.
    auto& azar = engine().random();
    // The 1.0 is never used: Empujon makes the same test on the axis and ignores the draw when it
    // is not slow.
    const float r = std::abs(v.x) < kEjeLento ? azar.value() : 1.0f;
    const float r2 = std::abs(v.y) < kEjeLento ? azar.value() : 1.0f;
    rbBall->setVelocity(Empujon(v, r, r2));
}

bool ControladorBall::perdido() const {
    return controladorMenuJuego && controladorMenuJuego->Perder();
}

void ControladorBall::onCollisionEnter(rt::Collider& otro) {
    if (!controladorMenuJuego) {
        VelocidadRandom();
        return;
    }
    const std::string& tag = otro.gameObject().tag();
    // After the loss a scoring or obstacle contact falls through to the end, where it makes no
    // sound and scores nothing but still gets the push.
    if (tag == etiquetas::kPuntaje && !perdido()) {
        controladorMenuJuego->anadirPuntaje();
        velocidad += aumentarVelocidad;
        VelocidadRandom();
        return;
    }
    if (tag == etiquetas::kObstaculoPlayer && !perdido()) {
        if (controladorSonidoJuego3) {
            controladorSonidoJuego3->PlaySFXImpacto();
            controladorSonidoJuego3->PlayVocesImpacto();
        }
        // GameOver sets Perder at once, so a second obstacle contact of the same step ends here.
        controladorMenuJuego->GameOver();
        reventar();
        return;
    }
    if (!perdido() && controladorSonidoJuego3) controladorSonidoJuego3->PlaySFXRebotar();
    VelocidadRandom();
}

void ControladorBall::reventar() {
    if (burbuja) burbuja->setActive(false);
    if (explosionBurbuja) explosionBurbuja->setActive(true);
    if (esferaCollider) esferaCollider->removeMaterial();
    if (rbBall) rbBall->setUseGravity(true);
    // Zero also makes the interval in ControladorGeneradorGlobos infinite. Scoring contacts add
    // speed only before the loss, so they do not raise it again while the game stays lost.
    velocidad = 0.0f;
}

void ControladorBall::relinkCopy(const rt::CopyMap& m) {
    m.relink(burbuja);
    m.relink(explosionBurbuja);
}

void ControladorBall::aportarVolcado(nlohmann::json& minigame) const {
    minigame["velocidadBall"] = velocidad;
    minigame["movimientoBall"] = movimiento;
}

}  // namespace zibu
