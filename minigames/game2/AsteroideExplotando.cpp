/*
 * Relaunches a piece every time it is enabled, so the same object can serve many bursts: it is
 * recentred and stopped, then given a new impulse and turn.
 */
#include "minigames/game2/AsteroideExplotando.hpp"

#include "minigames/game2/Giros.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void AsteroideExplotando::onEnable() {
    // This is the local position, so zero means the parent's origin wherever the parent is.
    gameObject().transform().position = glm::vec3(0.0f);
    auto& azar = engine().random();
    if (auto* rb = gameObject().getComponent<rt::Rigidbody>()) {
        // A body keeps its velocity while it is hidden: each burst starts from rest.
        rb->setVelocity(glm::vec3(0.0f));
        rb->setAngularVelocity(glm::vec3(0.0f));
        // Each axis is drawn alone, so a kick can reach about 8.66 when all three are near 5.
        const float x = azar.range(-fuerzaSalto, fuerzaSalto);
        const float y = azar.range(-fuerzaSalto, fuerzaSalto);
        const float z = azar.range(-fuerzaSalto, fuerzaSalto);
        rb->addForce({x, y, z}, rt::ForceMode::Impulse);
    }
    const float a = azar.range(0.0f, 360.0f);
    const float b = azar.range(0.0f, 360.0f);
    const float c = azar.range(0.0f, 360.0f);
    giros::girarLocal(gameObject(), {a, b, c});
}

}  // namespace zibu
