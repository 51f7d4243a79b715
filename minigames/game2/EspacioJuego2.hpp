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

// Small pieces the builders of minigame 2 share.
// A checked "#rrggbb" colour as three floats in 0..1 (sRGB).
glm::vec3 colorRgb(const std::string& hex);
// A glowing look: the colour as it is, unlit; see-through below an alfa of 1.
rt::Material materialBrillante(const std::string& color, float alfa = 1.0f);
// A child object `nombre` of `padre` at `pos` that draws a mesh.
rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos,
                       const rt::MeshDesc& m, const rt::Material& mat);

// Minigame 2's surroundings, from the parts "cielo", "luz", "estrellas" and "planetas" of its
// content: a deep sky with a nebula, the light, layers of stars that stream past at their own depth
// and speed, and slowly turning planets far behind the field. `arribaPantalla` is the world direction
// that the camera shows as up.
void construirEspacio(rt::Scene& escena, const Contenido& juego, glm::vec3 arribaPantalla);

}  // namespace zibu
