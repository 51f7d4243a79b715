/*
 * Builds the pet from simple meshes, dresses it in a skin and makes further meshes from a JSON
 * list of parts. construirModeloZibu creates the object tree and returns pointers to the parts
 * that others switch or attach to; vestirModeloZibu later uses those pointers, and child names, to
 * swap materials without rebuilding. Names are therefore a contract between the two: renaming an
 * arm, foot or antenna in one leaves it unpainted by the other. construirPiezas is separate from
 * the pet's fixed shape and shares only the helpers for meshes and materials.
 */
#include "shared/ModeloZibu.hpp"

#include <cstdio>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/services/Content.hpp"

namespace zibu {

namespace {

using glm::vec3;

rt::SceneObject& pieza(rt::SceneObject& padre, const char* nombre, vec3 pos, const rt::MeshDesc& malla,
                       const rt::Material& mat) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    rt::MeshRendererDef def;
    def.mesh = malla;
    def.material = mat;
    o.addComponent<rt::MeshRenderer>(def);
    return o;
}

rt::SceneObject& grupo(rt::SceneObject& padre, const char* nombre, vec3 pos) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    return o;
}

// Material for parts whose colour is fixed here rather than taken from the skin, such as eyes,
// mouth and antenna tips.
rt::Material plano(glm::vec4 color, float brillo = 0.35f, float rim = 0.4f) {
    rt::Material m;
    m.color = color;
    m.setFloat(rt::Material::kSmoothness, brillo);
    m.setFloat(rt::Material::kRim, rim);
    return m;
}

}  // namespace

rt::Material materialDe(const std::string& color, const std::string& patron, float brillo) {
    unsigned r = 255, g = 255, b = 255;
    // The length is tested first, so color[0] is read only when it exists and each channel has its
    // two digits' worth of text. "#ff8000" reads as 255, 128, 0 and becomes 1.0, 0.502, 0.0.
    if (color.size() != 7 || color[0] != '#' || std::sscanf(color.c_str() + 1, "%2x%2x%2x", &r, &g, &b) != 3)
        throw rt::ContentError("colour '" + color + "' is not #rrggbb");
    rt::Material m;
    m.color = {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
               1.0f};
    m.mainTexture = patron;
    m.setFloat(rt::Material::kSmoothness, brillo);
    m.setFloat(rt::Material::kRim, 1.0f);
    return m;
}

// Parts without a mesh are passed through, so a bare group can be given to paint all that hangs
// from it.
void pintar(rt::SceneObject& parte, const rt::Material& material) {
    if (auto* mr = parte.getComponent<rt::MeshRenderer>()) mr->material = material;
    for (auto& ch : parte.children()) pintar(*ch, material);
}

// The returned pointers refer to objects held by the tree under `raiz`; they are of use only while
// those objects exist.
PartesZibu construirModeloZibu(rt::SceneObject& raiz, const PielZibu& piel) {
    PartesZibu p;
    auto& modelo = grupo(raiz, "Modelo", {0, 0, 0});
    p.modelo = &modelo;
    auto& cuerpo = pieza(modelo, "Cuerpo", {0, 0.85f, 0}, rt::MeshDesc::ellipsoid({1.7f, 1.6f, 1.5f}, 0.12f),
                         piel.cuerpo);
    p.cuerpo = &cuerpo;
    // The face: a lighter patch on the front with the features on it.
    auto& rostro = pieza(cuerpo, "Rostro", {0, -0.05f, 0.52f}, rt::MeshDesc::ellipsoid({1.15f, 0.95f, 0.5f}),
                         piel.rostro);
    p.rostro = &rostro;
    auto& cara = grupo(cuerpo, "Cara", {0, 0.1f, 0.78f});
    p.cara = &cara;
    const auto negro = plano({0.13f, 0.1f, 0.16f, 1}, 0.9f, 0.1f);
    rt::Material brillo = plano({1, 1, 1, 1});
    // Unlit, so the glint in the eye stays white whatever the scene's lighting.
    brillo.setFloat(rt::Material::kUnlit, 1.0f);
    for (auto [nombre, x] : {std::pair{"OjoIzq", -0.27f}, std::pair{"OjoDer", 0.27f}}) {
        auto& ojo = pieza(cara, nombre, {x, 0.12f, 0}, rt::MeshDesc::ellipsoid({0.2f, 0.28f, 0.12f}), negro);
        // Child of the eye, so it follows when the eye is moved or scaled.
        pieza(ojo, "Brillo", {0.04f, 0.06f, 0.05f}, rt::MeshDesc::sphere(0.07f), brillo);
    }
    for (auto [nombre, x] : {std::pair{"CejaIzq", -0.27f}, std::pair{"CejaDer", 0.27f}})
        pieza(cara, nombre, {x, 0.36f, -0.02f}, rt::MeshDesc::capsule(0.05f, 0.22f), negro)
            .transform()
            .rotation = glm::angleAxis(glm::radians(90.0f), vec3(0, 0, 1));
    // The mouth is an arc of beads: a smile; the expressions flatten it, deepen it or turn it over.
    auto& boca = grupo(cara, "Boca", {0, -0.16f, 0.0f});
    const auto labios = plano({0.42f, 0.12f, 0.2f, 1}, 0.6f, 0.1f);
    for (int i = 0; i < 9; ++i) {
        // Nine beads run from x = -0.14 to 0.14 in steps of 0.035. The height 4x² - 0.04 is -0.04
        // at the middle bead, Labio4, and about 0.038 at both ends, which turns the corners up.
        const float x = -0.14f + 0.035f * static_cast<float>(i);
        pieza(boca, ("Labio" + std::to_string(i)).c_str(), {x, 4.0f * x * x - 0.04f, 0},
              rt::MeshDesc::sphere(0.055f), labios);
    }
    auto& mejillas = grupo(cara, "Mejillas", {0, -0.05f, -0.03f});
    rt::Material rubor = plano({1.0f, 0.55f, 0.62f, 0.75f}, 0.1f, 0.0f);
    // The cheeks' alpha of 0.75 goes together with this flag, as in construirPiezas, where an
    // alpha below 1 sets it.
    rubor.transparent = true;
    for (float x : {-0.44f, 0.44f})
        pieza(mejillas, x < 0 ? "MejillaIzq" : "MejillaDer", {x, 0, 0},
              rt::MeshDesc::ellipsoid({0.2f, 0.11f, 0.05f}), rubor);

    auto& cabeza = grupo(cuerpo, "Cabeza", {0, 0.78f, 0});
    p.cabeza = &cabeza;
    auto& torso = grupo(cuerpo, "Torso", {0, -0.35f, 0});
    p.torso = &torso;
    auto& antenas = grupo(cuerpo, "Antenas", {0, 0, 0});
    p.antenas = &antenas;
    const rt::Material punta = plano({1.0f, 0.86f, 0.35f, 1}, 0.5f, 0.8f);
    for (auto [nombre, x] : {std::pair{"AntenaIzq", -0.3f}, std::pair{"AntenaDer", 0.3f}}) {
        auto& antena = grupo(antenas, nombre, {x, 0.72f, 0});
        // A positive turn about z tilts the top towards negative x, so opposite signs make both
        // antennas lean outwards. The left tip, 0.48 up its stem, ends about 0.12 further left
        // than its base.
        antena.transform().rotation = glm::angleAxis(glm::radians(x < 0 ? 14.0f : -14.0f), vec3(0, 0, 1));
        pieza(antena, "Tallo", {0, 0.22f, 0}, rt::MeshDesc::cylinder(0.07f, 0.45f), piel.cuerpo);
        pieza(antena, "Punta", {0, 0.48f, 0}, rt::MeshDesc::sphere(0.2f), punta);
    }
    for (auto [nombre, x] : {std::pair{"BrazoIzq", -0.8f}, std::pair{"BrazoDer", 0.8f}})
        pieza(cuerpo, nombre, {x, -0.15f, 0.1f}, rt::MeshDesc::ellipsoid({0.36f, 0.22f, 0.26f}), piel.cuerpo);
    // The feet hang from the model, not the body, so they stay on the ground when an animation
    // moves or squashes the body.
    for (auto [nombre, x] : {std::pair{"PieIzq", -0.35f}, std::pair{"PieDer", 0.35f}})
        pieza(modelo, nombre, {x, 0.1f, 0.2f}, rt::MeshDesc::ellipsoid({0.46f, 0.2f, 0.52f}), piel.cuerpo);
    return p;
}

// Parts are checked and added one at a time, so when a bad one throws, those before it are already
// under `padre` and stay there. A caller that carries on after the error has to deal with them.
int construirPiezas(rt::SceneObject& padre, const nlohmann::json& piezas, const std::string& contexto) {
    if (!piezas.is_array()) throw rt::ContentError(contexto + ": the parts must be a list");
    // A missing key gives the default, while a key that is present but malformed throws, so a
    // mistyped value is not silently replaced.
    auto vec = [&](const nlohmann::json& p, const char* k, vec3 def) {
        if (!p.contains(k)) return def;
        const auto& v = p.at(k);
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            throw rt::ContentError(contexto + ": '" + k + "' must be [x, y, z]");
        return vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
    };
    int n = 0;
    for (const auto& p : piezas) {
        if (!p.is_object()) throw rt::ContentError(contexto + ": a part must be an object");
        static const std::pair<const char*, rt::MeshShape> formas[] = {
            {"sphere", rt::MeshShape::Sphere},     {"ellipsoid", rt::MeshShape::Ellipsoid},
            {"box", rt::MeshShape::Box},           {"roundedBox", rt::MeshShape::RoundedBox},
            {"cylinder", rt::MeshShape::Cylinder}, {"cone", rt::MeshShape::Cone},
            {"capsule", rt::MeshShape::Capsule},   {"torus", rt::MeshShape::Torus},
            {"plane", rt::MeshShape::Plane},
        };
        const std::string forma = p.value("shape", "");
        rt::MeshDesc m;
        bool conocida = false;
        for (auto& [nombre, s] : formas)
            if (forma == nombre) {
                m.shape = s;
                conocida = true;
            }
        if (!conocida) throw rt::ContentError(contexto + ": unknown shape '" + forma + "'");
        m.size = vec(p, "size", vec3(1.0f));
        // Without a radius the description keeps the one it was created with.
        m.radius = p.value("radius", m.radius);
        m.taper = p.value("taper", 0.0f);
        // Errors from the mesh's own check are thrown again as ContentError, so that the message
        // says which content the part came from.
        try {
            m.check();
        } catch (const std::exception& e) {
            throw rt::ContentError(contexto + ": " + e.what());
        }
        rt::Material mat = materialDe(p.value("color", std::string("#ffffff")),
                                      p.value("pattern", std::string()), p.value("gloss", 0.3f));
        if (p.contains("alpha")) {
            mat.color.a = p.value("alpha", 1.0f);
            // Blending is turned on only when it shows: alpha 0.5 sets the flag, alpha 1 leaves
            // the part opaque.
            mat.transparent = mat.color.a < 1.0f;
        }
        if (p.value("unlit", false)) mat.setFloat(rt::Material::kUnlit, 1.0f);
        auto& o =
            pieza(padre, p.value("name", std::string("Pieza")).c_str(), vec(p, "pos", vec3(0.0f)), m, mat);
        // The content gives degrees, but glm::quat takes Euler angles in radians.
        const vec3 r = glm::radians(vec(p, "rot", vec3(0.0f)));
        o.transform().rotation = glm::quat(r);
        ++n;
    }
    return n;
}

// Parts that are null or not found by name are skipped, so a partly filled PartesZibu can be
// dressed too.
void vestirModeloZibu(const PartesZibu& p, const PielZibu& piel) {
    // The antennas' tips and the face features keep their own colours.
    if (p.cuerpo) {
        // Only the body's own mesh is set here. pintar would go on into its children and paint
        // over the eyes, mouth, antenna tips and any accessory hung on the head, face or torso.
        if (auto* mr = p.cuerpo->getComponent<rt::MeshRenderer>()) mr->material = piel.cuerpo;
        for (const char* n : {"BrazoIzq", "BrazoDer"})
            if (auto* o = p.cuerpo->child(n)) pintar(*o, piel.cuerpo);
    }
    if (p.modelo)
        for (const char* n : {"PieIzq", "PieDer"})
            if (auto* o = p.modelo->child(n)) pintar(*o, piel.cuerpo);
    // The path goes straight to each stem because painting the whole antenna would also cover its
    // tip.
    if (p.antenas)
        for (const char* n : {"AntenaIzq/Tallo", "AntenaDer/Tallo"})
            if (auto* o = p.antenas->child(n)) pintar(*o, piel.cuerpo);
    if (p.rostro)
        if (auto* mr = p.rostro->getComponent<rt::MeshRenderer>()) mr->material = piel.rostro;
}

}  // namespace zibu
