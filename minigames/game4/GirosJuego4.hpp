#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zibu {

namespace rt {
class SceneObject;
}

// Rotation helpers of minigame 4, in the engine's convention: +z is an object's forward, +y its up.
namespace juego4 {

// The rotation whose forward (+z) is `direccion` and whose up leans toward `arriba`; identity for a
// zero direction, and a stable choice when the direction is parallel to `arriba`.
glm::quat mirando(const glm::vec3& direccion, const glm::vec3& arriba = glm::vec3(0.0f, 1.0f, 0.0f));
// The shortest rotation taking the direction `desde` onto `hasta` (either of any length); identity
// when either is zero, a half turn about a perpendicular axis when they are opposite.
glm::quat desdeHasta(const glm::vec3& desde, const glm::vec3& hasta);
// Euler angles in degrees, applied about z, then x, then y.
glm::quat euler(const glm::vec3& grados);
// The Euler angles in degrees (each in -180..180) of that order that give the rotation.
glm::vec3 angulos(const glm::quat& q);
// Sets an object's world rotation whatever it hangs from.
void fijarRotacionMundo(rt::SceneObject& o, const glm::quat& mundo);

}  // namespace juego4
}  // namespace zibu
