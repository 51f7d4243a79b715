#include "minigames/game2/DerivaEstrellas.hpp"

#include <cmath>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void DerivaEstrellas::update() {
    const float largo = hasta - desde;
    if (!(largo > 0.0f)) return;
    const float paso = velocidad * static_cast<float>(engine().clock().unscaledDeltaTime);
    for (const auto& estrella : gameObject().children()) {
        float& z = estrella->transform().position.z;
        z -= paso;
        // A long hitch may carry a star more than once round the layer.
        if (z < desde || z > hasta) z = desde + std::fmod(std::fmod(z - desde, largo) + largo, largo);
    }
}

}  // namespace zibu
