#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt
class Contenido;

// Minigame 2's surroundings, from the parts "cielo", "luz", "estrellas" and "planetas" of its
// content: a deep sky with a nebula, the light, layers of stars that stream past at their own depth
// and speed, and slowly turning planets far behind the field. `arribaPantalla` is the world direction
// that the camera shows as up.
void construirEspacio(rt::Scene& escena, const Contenido& juego, glm::vec3 arribaPantalla);

}  // namespace zibu
