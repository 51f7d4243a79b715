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

// Minigame 3's party-sky surroundings.
namespace juego3 {

// The surroundings, from the parts "cielo", "luz", "sol", "nubes", "nube", "suelo" and "banderines"
// of the minigame's content: a bright sky with its sun, drifting clouds, a meadow with hills and
// flowers under the field, and party flags strung over it.
void construirFiesta(rt::Scene& escena, const Contenido& juego);

}  // namespace juego3
}  // namespace zibu
