/*
 * Turns a minigame's content and a few fixed looks into scene objects, materials and particle
 * effects. Colours given as text pass through colorRgb or superficie, both resting on materialDe,
 * and the finished materials go to malla, which hangs a mesh under a parent. Values are read from
 * a Contenido with a default and a range, so a scene can be tuned without code. adornarZibucito
 * sits on top and combines these pieces to dress a collectible. No state is kept between calls;
 * what is made belongs to the scene or parent passed in.
 */
#include "minigames/common/PiezasEscena.hpp"

#include <glm/vec4.hpp>

#include "minigames/common/Contenido.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu::piezas {

// Goes through materialDe so text colours are read in one place; the conversion to vec3 drops the
// alpha.
glm::vec3 colorRgb(const std::string& hex) {
    return glm::vec3(materialDe(hex).color);
}

rt::Material brillante(const std::string& color, float alfa) {
    rt::Material m = superficie(color, 0.0f, alfa);
    m.setFloat(rt::Material::kUnlit, 1.0f);
    return m;
}

// Below an alfa of 1 both the colour's alpha and the transparent flag are set together; at 1 the
// material stays just as materialDe made it.
rt::Material superficie(const std::string& color, float brillo, float alfa) {
    rt::Material m = materialDe(color, "", brillo);
    if (alfa < 1.0f) {
        m.color.a = alfa;
        m.transparent = true;
    }
    return m;
}

rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos,
                       const rt::MeshDesc& m, const rt::Material& mat) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    rt::MeshRendererDef def;
    def.mesh = m;
    def.material = mat;
    def.castShadows = false;
    def.receiveShadows = false;
    o.addComponent<rt::MeshRenderer>(def);
    return o;
}

// def arrives by value, so the caller's base is left alone and each field serves as its own
// default. The two colours are the exception: they come from the content or else are white, fading
// from alpha 1 to 0, whatever def held.
rt::ParticleEffectDef particulas(const Contenido& c, rt::ParticleEffectDef def) {
    def.rate = c.real("ritmo", def.rate, 0.0f, 2000.0f);
    def.burst = c.entero("rafaga", def.burst, 0, 500);
    def.duration = c.real("duracion", def.duration, 0.0f, 60.0f);
    def.lifetime = c.real("vida", def.lifetime, 0.01f, 60.0f);
    def.speed = c.real("velocidad", def.speed, 0.0f, 200.0f);
    def.spread = c.real("dispersion", def.spread, 0.0f, 180.0f);
    def.radius = c.real("radio", def.radius, 0.0f, 50.0f);
    def.gravity.y = c.real("gravedad", def.gravity.y, -100.0f, 100.0f);
    def.startSize = c.real("tamanoInicial", def.startSize, 0.0f, 50.0f);
    def.endSize = c.real("tamanoFinal", def.endSize, 0.0f, 50.0f);
    def.startColor =
        glm::vec4(colorRgb(c.color("colorInicial", "#ffffff")), c.real("alfaInicial", 1.0f, 0.0f, 1.0f));
    def.endColor =
        glm::vec4(colorRgb(c.color("colorFinal", "#ffffff")), c.real("alfaFinal", 0.0f, 0.0f, 1.0f));
    def.maxParticles = c.entero("maximo", def.maxParticles, 1, 4000);
    return def;
}

rt::SceneObject& efecto(rt::SceneObject& padre, const std::string& nombre, glm::vec3 pos, const Contenido& c,
                        const rt::ParticleEffectDef& base, const std::string& dibujo, bool aditivo) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    o.addComponent<rt::ParticleEffect>(particulas(c, base));
    o.addComponent<rt::ParticleRenderer>(rt::ParticleRendererDef{.picture = c.texto("dibujo", dibujo),
                                                                 .additive = c.booleano("aditivo", aditivo)});
    return o;
}

// claveNubes names the key for the cloud amount, so a scene can call it by a word that suits its
// sky.
void cielo(rt::Scene& escena, const Contenido& c, const CieloPorDefecto& d, const char* claveNubes) {
    rt::SkyDef def;
    def.topColor = colorRgb(c.color("arriba", d.arriba));
    def.horizonColor = colorRgb(c.color("horizonte", d.horizonte));
    def.groundColor = colorRgb(c.color("relleno", d.relleno));
    def.clouds = c.real(claveNubes, d.nubes, 0.0f, 1.0f);
    def.ambient = c.real("ambiente", d.ambiente, 0.0f, 2.0f);
    auto& sky = escena.createObject("Cielo").addComponent<rt::Sky>(def);
    // Tint and rotation have no field filled in def; they go on the component's own material, so
    // the component has to exist first.
    sky.material.color = glm::vec4(colorRgb(c.color("tinte", "#ffffff")), 1.0f);
    sky.material.setFloat(rt::Sky::kRotation, c.real("giro", 0.0f, -360.0f, 360.0f));
}

BrilloZibucito brilloDorado() {
    // Designated initialisers must follow the order in which the members are declared, so moving a
    // field in the struct means moving it here.
    return {.colorAura = "#fff2a8",
            .alfaAura = 0.3f,
            .destellos = rt::ParticleEffectDef{.rate = 12.0f,
                                               .lifetime = 0.8f,
                                               .speed = 1.2f,
                                               .spread = 180.0f,
                                               .radius = 0.9f,
                                               .startSize = 0.4f,
                                               .playOnStart = true},
            .aditivo = false};
}

void adornarZibucito(rt::SceneObject& z, const Contenido& zib, int capa, const BrilloZibucito& brillo) {
    // An object without a sphere collider still gets its aura and sparkles; only the layer is
    // skipped.
    if (auto* col = z.getComponent<rt::SphereCollider>()) col->setLayer(capa);
    const Contenido aura = zib.parte("aura");
    malla(z, "Aura", {0, 0, 0}, rt::MeshDesc::sphere(aura.real("diametro", 2.6f, 0.1f, 20.0f)),
          brillante(aura.color("color", brillo.colorAura), aura.real("alfa", brillo.alfaAura, 0.0f, 1.0f)));
    efecto(z, "Destellos", {0, 0, 0}, zib.parte("destellos"), brillo.destellos, "estrella", brillo.aditivo);
}

}  // namespace zibu::piezas
