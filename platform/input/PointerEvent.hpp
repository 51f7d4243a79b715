#pragma once
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace zibu::rt {

struct Collider;

// What the pointer hooks of a component receive while the primary button presses its object.
struct PointerEvent {
    glm::vec2 position{0.0f};      // pixels, origin at the bottom left of the screen
    glm::vec2 delta{0.0f};         // pointer movement of this frame, in pixels
    Collider* collider = nullptr;  // the collider hit by the press; the same for the whole press
    glm::vec3 pressPoint{0.0f};    // world point where the press hit it
    float pressDistance = 0.0f;    // from the camera's near plane to that point
};

}  // namespace zibu::rt
