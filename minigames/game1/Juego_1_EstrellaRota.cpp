/*
 * Launches one piece of the burst from just below the player, with a random impulse and a random
 * turn, and destroys it after kVida seconds. If no object carries the player tag, the piece starts
 * from where it already stands.
 */
#include "minigames/game1/Juego_1_EstrellaRota.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void Juego_1_EstrellaRota::start() {
    PlayerZibu = scene().findFirstWithTag(etiquetas::kPlayer);
    if (PlayerZibu) gameObject().setWorldPosition(PlayerZibu->worldPosition() - glm::vec3(0.0f, 0.35f, 0.0f));
    auto& azar = engine().random();
    if (auto* rb = gameObject().getComponent<rt::Rigidbody>()) {
        const float x = azar.range(-fuerzaSalto, fuerzaSalto);
        const float y = azar.range(-fuerzaSalto, fuerzaSalto);
        const float z = azar.range(-fuerzaSalto, fuerzaSalto);
        rb->addForce({x, y, z}, rt::ForceMode::Impulse);
    }
    // Separate statements fix the order of the draws; as arguments of one constructor call their
    // order would be unspecified.
    const float ax = azar.range(0.0f, 360.0f);
    const float ay = azar.range(0.0f, 360.0f);
    const float az = azar.range(0.0f, 360.0f);
    auto& t = gameObject().transform();
    t.rotation = glm::normalize(t.rotation * glm::quat(glm::radians(glm::vec3(ax, ay, az))));
    invoke("EsperarActivar", kVida, [this] { EsperarActivar(); });
}

void Juego_1_EstrellaRota::EsperarActivar() {
    scene().destroy(gameObject());
}

}  // namespace zibu
