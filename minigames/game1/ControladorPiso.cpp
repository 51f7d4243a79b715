#include "minigames/game1/ControladorPiso.hpp"

#include <cmath>

#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void ControladorPiso::update() {
    auto* mr = gameObject().getComponent<rt::MeshRenderer>();
    if (!mr) return;
    float& x = mr->material.mainTextureOffset.x;
    x += velocidad * static_cast<float>(engine().clock().deltaTime);
    // The pattern repeats every texture width: keeping the offset small keeps it precise for hours.
    x -= std::floor(x);
}

}  // namespace zibu
