/*
 * Drives the star through play and loss. Each update() adds the extra pull first, then follows the
 * menu controller's flags: in play a press gives an upward impulse, and after a loss the object
 * drifts and tumbles. A fatal contact runs the burst and the sounds before it reports GameOver(),
 * while a score trigger only adds a point. start() has to find the menu controller, because
 * without it neither branch of update() runs.
 */
#include "minigames/game1/Player_juego_1.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game1/ControladorSonidoJuego1.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void Player_juego_1::start() {
    controladorMenuJuego = scene().findFirst<ControladorMenuJuego>();
    controladorSonidoJuego1 = scene().findFirst<ControladorSonidoJuego1>();
    rb = gameObject().getComponent<rt::Rigidbody>();
    if (!controladorMenuJuego) engine().log().error("Player_juego_1: the scene has no ControladorMenuJuego");
    if (!rb) engine().log().error("Player_juego_1: the star has no Rigidbody");
    // The clock stands on the start screen: this opening hop takes effect when play begins.
    if (rb) rb->addForce({0.0f, velocidadSalto, 0.0f}, rt::ForceMode::Impulse);
    auto& azar = engine().random();
    velGiroPerder.x = azar.range(-90.0f, 90.0f);
    velGiroPerder.y = azar.range(-90.0f, 90.0f);
    velGiroPerder.z = azar.range(-90.0f, 90.0f);
}

// A missing menu controller counts as not playing, so callers that get true may use the pointer
// without testing it.
bool Player_juego_1::jugando() const {
    return controladorMenuJuego && controladorMenuJuego->GameplayActivo() && !controladorMenuJuego->Perder();
}

void Player_juego_1::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    if (rb) {
        const glm::vec3 g = engine().subsystem<rt::Physics>().gravity();
        // The pull is scaled by the frame time: at strength 100 and a frame of 0.02 s it is twice
        // the gravity vector. It is added outside play as well.
        rb->addForce(g * static_cast<float>(fuerzaCaida) * dt);
    }
    if (!controladorMenuJuego) return;
    if (jugando()) {
        fuerzaCaida = kFuerzaJugando;
        if (engine().subsystem<rt::Input>().buttonPressed()) {
            if (rb) rb->addForce({0.0f, velocidadSalto, 0.0f}, rt::ForceMode::Impulse);
            if (controladorSonidoJuego1) controladorSonidoJuego1->PlaySFXSaltar();
        }
    } else if (controladorMenuJuego->Perder() && !controladorMenuJuego->GameplayActivo()) {
        fuerzaCaida = kFuerzaPerdido;
        if (estrella) estrella->setActive(false);
        auto& t = gameObject().transform();
        gameObject().setWorldPosition(gameObject().worldPosition() + glm::vec3(5.0f, 0.0f, -5.0f) * dt);
        // The spin drawn in start() is in degrees per second, so 90 over a frame of 0.02 s turns
        // the star 1.8 degrees about its own axes.
        t.rotation = glm::normalize(t.rotation * glm::quat(glm::radians(velGiroPerder * dt)));
    }
}

void Player_juego_1::onCollisionEnter(rt::Collider& otro) {
    const std::string& tag = otro.gameObject().tag();
    if (tag != etiquetas::kObstaculoPlayer && tag != etiquetas::kLimitePlayer) return;
    // Contacts that come when play is over must not burst the star or report the loss again.
    if (!jugando()) return;
    if (estrellaEstela) estrellaEstela->setActive(false);
    if (estrellaExplosion) {
        auto& explosion = scene().instantiate(*estrellaExplosion);
        // The burst goes to the world origin, not to the star; a Juego_1_EstrellaRota piece finds
        // the player's position itself in its start().
        explosion.transform().position = glm::vec3(0.0f);
        explosion.transform().rotation = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        explosion.setActive(true);
    }
    if (controladorSonidoJuego1) {
        controladorSonidoJuego1->PlaySFXImpacto();
        controladorSonidoJuego1->PlayVocesImpacto();
    }
    controladorMenuJuego->GameOver();
}

void Player_juego_1::onTriggerEnter(rt::Collider& otro) {
    if (otro.gameObject().tag() == etiquetas::kPuntaje && controladorMenuJuego)
        controladorMenuJuego->anadirPuntaje();
}

}  // namespace zibu
