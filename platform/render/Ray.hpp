/*
 * A ray whose at() measures true distances only while direction stays unit length.
 */
#pragma once
#include <glm/vec3.hpp>

namespace zibu::rt {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};  // unit length

    glm::vec3 at(float distance) const { return origin + direction * distance; }
};

}  // namespace zibu::rt
