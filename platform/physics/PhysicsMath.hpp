/*
 * Carries vectors and quaternions between glm and Bullet component by component, and tests whether
 * floats and vectors hold usable numbers.
 */
#pragma once
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

// Conversions between glm and Bullet and the checks of collider dimensions, for the physics sources.
namespace zibu::rt::bt {

inline btVector3 vec(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
inline glm::vec3 vec(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion quat(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// glm's constructor takes w first and Bullet's takes it last; keeping one order for both would
// give a different rotation.
inline glm::quat quat(const btQuaternion& q) {
    return {q.w(), q.x(), q.y(), q.z()};
}

// NaN fails the comparison, infinity the second test.
inline bool positive(float v) {
    return v > 0.0f && std::isfinite(v);
}
inline bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
inline glm::vec3 absolute(const glm::vec3& v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

}  // namespace zibu::rt::bt
