#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace zibu {

namespace rt {
class SceneObject;
}

// Rotation helpers of minigame 2, in the engine's convention: +z is an object's forward, +y its up.
namespace giros {

// Euler angles in degrees, applied about z, then x, then y (so a yaw of y turns the pitched and
// rolled object about the world's vertical).
glm::quat euler(const glm::vec3& grados);
// The rotation whose forward (+z) is `direccion` and whose up leans toward `arriba`; identity for a
// zero direction, and a stable choice when the direction is parallel to `arriba`.
glm::quat mirando(const glm::vec3& direccion, const glm::vec3& arriba = glm::vec3(0.0f, 1.0f, 0.0f));
// Sets an object's world rotation whatever it hangs from.
void fijarRotacionMundo(rt::SceneObject& o, const glm::quat& mundo);
// A point of the object's local space in world coordinates.
glm::vec3 puntoMundo(const rt::SceneObject& o, const glm::vec3& local);
// Turns an object about its own axes by Euler angles in degrees.
void girarLocal(rt::SceneObject& o, const glm::vec3& grados);

}  // namespace giros
}  // namespace zibu
