/*
 * Spins the object about its own vertical axis, then sets the speed from the button for the next
 * frame.
 */
#include "minigames/game1/rotacionEstrella.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu {

void rotacionEstrella::update() {
    auto& t = gameObject().transform();
    // A frame of 0.02 s turns the star 20 degrees at kRapida and 4 at kLenta.
    const float grados = rotacionVelocidad * static_cast<float>(engine().clock().deltaTime);
    t.rotation = glm::normalize(t.rotation * glm::angleAxis(glm::radians(grados), glm::vec3(0, 1, 0)));
    const auto& input = engine().subsystem<rt::Input>();
    if (input.buttonPressed()) rotacionEstado = true;
    if (input.buttonReleased()) {
        rotacionEstado = false;
        rotacionVelocidad = kLenta;
    } else {
        rotacionVelocidad = rotacionEstado ? kRapida : kLenta;
    }
}

}  // namespace zibu
