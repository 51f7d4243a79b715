#pragma once
#include <glm/vec3.hpp>
#include <string>

#include "platform/anim/ParticleEffect.hpp"
#include "platform/render/Material.hpp"
#include "platform/render/Mesh.hpp"

namespace zibu {

namespace rt {
class Scene;
class SceneObject;
}  // namespace rt
class Contenido;

// Small pieces the builders of minigame 3 share, and its party-sky surroundings.
namespace juego3 {

// A checked "#rrggbb" colour as three floats in 0..1 (sRGB).
glm::vec3 colorRgb(const std::string& hex);
// The colour as it is, unlit; see-through below an alfa of 1.
rt::Material brillante(const std::string& color, float alfa = 1.0f);
// A lit, optionally see-through surface.
rt::Material superficie(const std::string& color, float brillo, float alfa = 1.0f);
// A child object `nombre` of `padre` at `pos` that draws a mesh.
rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos,
                       const rt::MeshDesc& m, const rt::Material& mat);
// A particle effect from the content, over the defaults given; "gravedad" is the downward pull.
rt::ParticleEffectDef particulas(const Contenido& c, rt::ParticleEffectDef def);
// A child object with that effect, drawn with the picture `dibujo` unless the content names another.
rt::SceneObject& efecto(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos, const Contenido& c,
                        const rt::ParticleEffectDef& base, const std::string& dibujo);

// The surroundings, from the parts "cielo", "luz", "sol", "nubes", "nube", "suelo" and "banderines"
// of the minigame's content: a bright sky with its sun, drifting clouds, a meadow with hills and
// flowers under the field, and party flags strung over it.
void construirFiesta(rt::Scene& escena, const Contenido& juego);

}  // namespace juego3
}  // namespace zibu
