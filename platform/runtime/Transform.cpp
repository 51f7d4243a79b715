#include "platform/runtime/Transform.hpp"

#include <glm/mat3x3.hpp>

namespace zibu::rt {

glm::mat4 Transform::matrix() const {
    // Translation · rotation · scale written out column by column: the same values as multiplying
    // the three matrices (up to the sign of a zero) at a fraction of the cost, and every change of
    // placement of every object comes through here.
    const glm::mat3 r = glm::mat3_cast(rotation);
    return glm::mat4(glm::vec4(r[0] * scale.x, 0.0f), glm::vec4(r[1] * scale.y, 0.0f),
                     glm::vec4(r[2] * scale.z, 0.0f), glm::vec4(position, 1.0f));
}

}  // namespace zibu::rt
