/*
 * Builds rotations from directions or angles for minigame 4 and reads angles back from them.
 * Directions too short to normalize give the identity. The angle pair shares one order, y * x * z,
 * so a change to it in one function must be made in the other.
 */
#include "minigames/game4/GirosJuego4.hpp"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "platform/runtime/SceneObject.hpp"

namespace zibu::juego4 {

namespace {
constexpr glm::vec3 kX{1.0f, 0.0f, 0.0f};
constexpr glm::vec3 kY{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kZ{0.0f, 0.0f, 1.0f};
constexpr glm::quat kSinGiro{1.0f, 0.0f, 0.0f, 0.0f};
}  // namespace

glm::quat mirando(const glm::vec3& direccion, const glm::vec3& arriba) {
    const float largo = glm::length(direccion);
    if (largo <= 1e-5f) return kSinGiro;
    const glm::vec3 z = direccion / largo;
    glm::vec3 x = glm::cross(arriba, z);
    // When `arriba` is parallel to z the cross product vanishes and can't be normalized. The
    // substitute axis is Z, or X once z itself lies close to Z, so the second product keeps a
    // usable length.
    if (glm::length(x) <= 1e-6f) x = glm::cross(std::abs(z.z) < 0.9f ? kZ : kX, z);  // straight up or down
    x = glm::normalize(x);
    const glm::vec3 y = glm::cross(z, x);
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat desdeHasta(const glm::vec3& desde, const glm::vec3& hasta) {
    const float la = glm::length(desde), lb = glm::length(hasta);
    if (la <= 1e-6f || lb <= 1e-6f) return kSinGiro;
    const glm::vec3 a = desde / la, b = hasta / lb;
    const float c = glm::dot(a, b);
    if (c < -1.0f + 1e-6f) {
        glm::vec3 eje = glm::cross(kX, a);
        if (glm::length(eje) <= 1e-6f) eje = glm::cross(kY, a);
        return glm::angleAxis(glm::pi<float>(), glm::normalize(eje));
    }
    // Half-way quaternion: exact for small turns, no trigonometry.
    const glm::vec3 e = glm::cross(a, b);
    // With unit inputs, c is the cosine of the turn and e has its sine as length. A quarter turn
    // gives (1, axis), which normalizes to 0.707 each. Opposite inputs would give all zeros, hence
    // the earlier branch.
    return glm::normalize(glm::quat(1.0f + c, e.x, e.y, e.z));
}

glm::quat euler(const glm::vec3& g) {
    const glm::vec3 r = glm::radians(g);
    return glm::normalize(glm::angleAxis(r.y, kY) * glm::angleAxis(r.x, kX) * glm::angleAxis(r.z, kZ));
}

glm::vec3 angulos(const glm::quat& q) {
    // For R = Ry * Rx * Rz: row 1 column 2 is -sin x, column 2 gives y, row 1 gives z (glm is
    // column-major: m[column][row]).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // Rounding can push the sine slightly past 1, where asin returns NaN.
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Straight up or down: the roll folds into the turn.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return glm::degrees(glm::vec3(x, y, z));
}

void fijarRotacionMundo(rt::SceneObject& o, const glm::quat& mundo) {
    // World rotation is parent times local, so the parent's inverse goes on the left.
    o.transform().rotation = o.parent() ? glm::normalize(glm::inverse(o.parent()->worldRotation()) * mundo)
                                        : glm::normalize(mundo);
}

}  // namespace zibu::juego4
