/*
 * Scatters the pieces of the ship. start draws a drift and a spin for each entry of partesNave,
 * and update applies them by index, so the three lists must keep the same order.
 */
#include "minigames/game2/NaveExplosion.hpp"

#include <algorithm>

#include "minigames/game2/Giros.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void NaveExplosion::start() {
    auto& azar = engine().random();
    // Named locals fix the order of the draws as x, y, z; as call arguments their order would be
    // left open, and a seeded run could differ.
    auto tirada = [&](float limite) {
        const float x = azar.range(-limite, limite);
        const float y = azar.range(-limite, limite);
        const float z = azar.range(-limite, limite);
        return glm::vec3(x, y, z);
    };
    velocidades.clear();
    velocidadesAngulares.clear();
    for (std::size_t i = 0; i < partesNave.size(); ++i) {
        velocidades.push_back(tirada(velocidadMaxima));
        velocidadesAngulares.push_back(tirada(velocidadAngularMaxima));
    }
}

void NaveExplosion::update() {
    const float dt = static_cast<float>(engine().clock().deltaTime);
    // The piece list is public and can change after start; the shortest list sets the limit, so no
    // index runs past an end.
    const std::size_t n = std::min({partesNave.size(), velocidades.size(), velocidadesAngulares.size()});
    for (std::size_t i = 0; i < n; ++i) {
        rt::SceneObject* parte = partesNave[i];
        if (!parte) continue;
        parte->setWorldPosition(parte->worldPosition() + velocidades[i] * dt);
        // A spin of 90 degrees per second over 0.02 s turns the piece by 1.8 degrees about that
        // axis.
        giros::girarLocal(*parte, velocidadesAngulares[i] * dt);
    }
}

void NaveExplosion::relinkCopy(const rt::CopyMap& m) {
    m.relink(partesNave);
}

}  // namespace zibu
