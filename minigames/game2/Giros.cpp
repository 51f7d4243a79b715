/*
 * Builds unit quaternions from angles or directions and applies them to scene objects, in world or
 * local terms. Results are normalized again after each product, so rounding does not build up over
 * many frames of turning.
 */
#include "minigames/game2/Giros.hpp"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/runtime/SceneObject.hpp"

namespace zibu::giros {

namespace {
constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};
}  // namespace

glm::quat euler(const glm::vec3& g) {
    const glm::vec3 r = glm::radians(g);
    return glm::normalize(glm::angleAxis(r.y, kY) * glm::angleAxis(r.x, kX) * glm::angleAxis(r.z, kZ));
}

glm::quat mirando(const glm::vec3& direccion, const glm::vec3& arriba) {
    const float largo = glm::length(direccion);
    if (largo <= 1e-5f) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    const glm::vec3 z = direccion / largo;
    glm::vec3 x = glm::cross(arriba, z);
    // Parallel vectors have a cross product near zero, which cannot be normalized. For direction
    // (0, 1, 0), kZ stands in and x becomes (-1, 0, 0), y (0, 0, 1).
    if (glm::length(x) <= 1e-6f) x = glm::cross(std::abs(z.z) < 0.9f ? kZ : kX, z);  // straight up or down
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

void fijarRotacionMundo(rt::SceneObject& o, const glm::quat& mundo) {
    // World rotation is parent times local, so the local one is the parent's inverse times the
    // wanted world rotation.
    o.transform().rotation = o.parent() ? glm::normalize(glm::inverse(o.parent()->worldRotation()) * mundo)
                                        : glm::normalize(mundo);
}

glm::vec3 puntoMundo(const rt::SceneObject& o, const glm::vec3& local) {
    return glm::vec3(o.worldMatrix() * glm::vec4(local, 1.0f));
}

void girarLocal(rt::SceneObject& o, const glm::vec3& grados) {
    auto& t = o.transform();
    // Multiplying on the right turns about the object's own axes; on the left it would turn about
    // its parent's.
    t.rotation = glm::normalize(t.rotation * euler(grados));
}

}  // namespace zibu::giros
