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
}
class Contenido;

// Small pieces the minigames' scene builders make their worlds of.
namespace piezas {

// A checked "#rrggbb" colour as three floats in 0..1 (sRGB).
glm::vec3 colorRgb(const std::string& hex);
// The colour as it is, unlit; see-through below an alfa of 1.
rt::Material brillante(const std::string& color, float alfa = 1.0f);
// A lit, optionally see-through surface.
rt::Material superficie(const std::string& color, float brillo, float alfa = 1.0f);
// A child object `nombre` of `padre` at `pos` that draws a mesh, casting and taking no shadow.
rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos,
                       const rt::MeshDesc& m, const rt::Material& mat);
// A particle effect from the content ("ritmo", "rafaga", "vida", "velocidad", "gravedad"...) over
// the defaults given.
rt::ParticleEffectDef particulas(const Contenido& c, rt::ParticleEffectDef def);
// A child object with that effect, drawn with the picture `dibujo` unless the content names another,
// added on or not unless the content says ("aditivo").
rt::SceneObject& efecto(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos, const Contenido& c,
                        const rt::ParticleEffectDef& base, const std::string& dibujo, bool aditivo);
// A sky's colours ("#rrggbb") and amounts when the content does not give them.
struct CieloPorDefecto {
    const char* arriba;
    const char* horizonte;
    const char* relleno;
    float nubes = 0.0f;
    float ambiente = 1.0f;
};
// The scene's sky "Cielo" from the content ("arriba", "horizonte", "relleno", `claveNubes`,
// "ambiente", "tinte", "giro") over those defaults.
void cielo(rt::Scene& escena, const Contenido& c, const CieloPorDefecto& porDefecto,
           const char* claveNubes = "nebulosa");

// How a minigame's collectible glows when the content does not say: its aura and its sparkles.
struct BrilloZibucito {
    std::string colorAura;
    float alfaAura = 0.3f;
    rt::ParticleEffectDef destellos;
    bool aditivo = false;
};
// The warm golden glow the star-like collectibles share (minigames 3 and 4).
BrilloZibucito brilloDorado();
// The collectible's collider on the minigame's layer for it, and its aura and sparkles from the
// content ("aura", "destellos") over those defaults.
void adornarZibucito(rt::SceneObject& z, const Contenido& zib, int capa, const BrilloZibucito& brillo);

}  // namespace piezas
}  // namespace zibu
