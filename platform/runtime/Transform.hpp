#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace zibu::rt {

// Local placement relative to the parent object.
struct Transform {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};

    glm::mat4 matrix() const;
    bool operator==(const Transform& o) const {
        return position == o.position && rotation == o.rotation && scale == o.scale;
    }
};

}  // namespace zibu::rt
