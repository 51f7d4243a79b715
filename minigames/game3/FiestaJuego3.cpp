/*
 * Builds the minigame's backdrop in one pass from its content: sky, light, sun, clouds, meadow
 * with flowers, and a string of flags. construirFiesta hands each helper its part of the content,
 * and the helper creates named objects in the scene, falling back to built-in values where the
 * content gives none. The helpers share no state beyond the scene itself. Nothing here runs per
 * frame; the sun's rays and the clouds move through GiroAutomatico components attached while
 * building. Placement is computed from indices, with no random draws, so the same content gives
 * the same layout.
 */
#include "minigames/game3/FiestaJuego3.hpp"

#include "minigames/common/PiezasEscena.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "minigames/common/Contenido.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu::juego3 {

using piezas::brillante;
using piezas::colorRgb;
using piezas::efecto;
using piezas::malla;
using piezas::particulas;
using piezas::superficie;

namespace {

using glm::vec2;
using glm::vec3;
using nlohmann::json;

// Colours from a content list, each checked; `def` when the list is empty or all bad.
std::vector<std::string> colores(const Contenido& c, const std::string& clave,
                                 const std::vector<std::string>& def, rt::Log& log) {
    std::vector<std::string> out;
    for (const auto& t : c.textos(clave)) {
        // Each text is wrapped in a small content of its own so that color() can check it like any
        // named key, with the list's name in its origin. A rejected entry becomes def.front() and
        // keeps its slot, so def must hold at least one colour. The callers index the result
        // modulo its size and rely on it not being empty.
        const Contenido uno(json{{"c", t}}, c.origen() + " " + clave, log);
        out.push_back(uno.color("c", def.front()));
    }
    return out.empty() ? def : out;
}

void construirCielo(rt::Scene& escena, const Contenido& c) {
    piezas::cielo(escena, c,
                  {.arriba = "#5fb8ff", .horizonte = "#ffe3f1", .relleno = "#fff4e6", .nubes = 0.5f, .ambiente = 1.0f},
                  "nubes");
}

void construirLuz(rt::Scene& escena, const Contenido& c) {
    auto& sol = escena.createObject("Luz");
    vec3 dir = c.vector3("direccion", {-0.35f, 0.8f, 0.6f});
    // Written as a negated comparison so that a NaN length also falls back to the default;
    // normalizing a zero vector would fill the rotation with NaN.
    if (!(glm::length(dir) > 1e-4f)) dir = {-0.35f, 0.8f, 0.6f};
    dir = glm::normalize(dir);
    // The light shines along its -Z, from the direction given towards the field.
    const vec3 arriba = std::fabs(dir.y) > 0.99f ? vec3(0, 0, 1) : vec3(0, 1, 0);
    // quatLookAt needs a unit direction and an up vector that is not parallel to it, which is why
    // up changes to z once dir is within a few degrees of vertical.
    sol.transform().rotation = glm::quatLookAt(-dir, arriba);
    rt::LightDef luz;
    luz.color = colorRgb(c.color("color", "#fff6e8"));
    luz.intensity = c.real("intensidad", 1.1f, 0.0f, 4.0f);
    luz.shadows = false;
    sol.addComponent<rt::Light>(luz);
}

void construirSol(rt::Scene& escena, const Contenido& c) {
    auto& sol = escena.createObject("Sol");
    sol.transform().position = c.vector3("posicion", {-17, 13, -18});
    const float d = c.real("diametro", 6.0f, 0.1f, 100.0f);
    malla(sol, "Disco", {0, 0, 0}, rt::MeshDesc::sphere(d), brillante(c.color("color", "#ffe066")));
    malla(sol, "Halo", {0, 0, 0}, rt::MeshDesc::sphere(d * 1.5f),
          brillante(c.color("halo", "#fff2a8"), c.real("alfaHalo", 0.35f, 0.0f, 1.0f)));
    // The rays hang from their own child, so a single spinning component turns them all together
    // about z, the axis they are laid out around.
    auto& rayos = sol.addChild("Rayos");
    auto& giro = rayos.addComponent<GiroAutomatico>();
    giro.rotacionVelocidad = c.real("giro", 12.0f, -360.0f, 360.0f);
    giro.giroZ = true;
    const int n = c.entero("rayos", 12, 0, 64);
    const float largo = c.real("largoRayos", 2.2f, 0.1f, 50.0f);
    const rt::Material m = brillante(c.color("colorRayos", "#ffd23f"));
    for (int i = 0; i < n; ++i) {
        // With n at 0 the loop body never runs, so this division is never by zero. With 12 rays
        // the step is 30 degrees.
        const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
        const vec3 dir{std::cos(a), std::sin(a), 0.0f};
        // The cone is centred on its position, so with a diameter of 6 and a length of 2.2 its
        // centre lies 3 + 1.21 = 4.21 out and it spans 3.11 to 5.31, starting just clear of the
        // disc.
        auto& r = malla(rayos, "Rayo" + std::to_string(i + 1), dir * (d * 0.5f + largo * 0.55f),
                        rt::MeshDesc::cone(largo * 0.45f, largo), m);
        // Turns the cone's y axis onto the ray's direction. Both vectors must be of unit length,
        // which cos and sin give here. All directions lie in the xy plane, so the scale below
        // still flattens the ray along the depth.
        r.transform().rotation = glm::quat(vec3(0, 1, 0), dir);
        r.transform().scale = {1.0f, 1.0f, 0.25f};
    }
}

void construirNubes(rt::Scene& escena, const Contenido& juego) {
    const Contenido forma = juego.parte("nube");
    // Lit, but glowing a little, so their undersides stay soft rather than grey.
    const float luz = forma.real("luz", 0.45f, 0.0f, 1.0f);
    rt::Material blanco = superficie(forma.color("color", "#ffffff"), 0.05f);
    blanco.emission = vec3(blanco.color) * luz;
    rt::Material sombra = superficie(forma.color("sombra", "#eef4ff"), 0.0f);
    sombra.emission = vec3(sombra.color) * luz;
    // The puffs are read once and shared: every cloud has the same shape and differs in its place,
    // scale and drift.
    std::vector<Contenido> bolas = forma.lista("bolas");
    const auto nubes = juego.lista("nubes");
    for (std::size_t i = 0; i < nubes.size(); ++i) {
        const Contenido& c = nubes[i];
        // The anchor holds the place from the content, while the scale and the drifting component
        // sit on the child. Puff positions and diameters are therefore in the cloud's own units: a
        // puff of 1.5 in a cloud of scale 2 comes out 3 across.
        auto& ancla = escena.createObject("Nube" + std::to_string(i + 1));
        ancla.transform().position = c.vector3("posicion", {0, 12, -15});
        auto& nube = ancla.addChild("Cuerpo");
        nube.transform().scale = vec3(c.real("escala", 2.0f, 0.1f, 50.0f));
        auto& vaiven = nube.addComponent<GiroAutomatico>();
        vaiven.movimientoVelocidad = c.real("velocidad", 0.2f, 0.0f, 20.0f);
        vaiven.movimientoLimite = c.real("vaiven", 1.0f, 0.0f, 100.0f);
        vaiven.movimientoX = true;
        for (std::size_t b = 0; b < bolas.size(); ++b) {
            const float diam = bolas[b].real("diametro", 1.5f, 0.05f, 20.0f);
            const vec3 at = bolas[b].vector3("pos", {0, 0, 0});
            malla(nube, "Bola" + std::to_string(b + 1), at, rt::MeshDesc::sphere(diam), blanco);
        }
        // A flat, slightly blue underside keeps the white puffs from melting into each other.
        auto& base = malla(nube, "Base", {0, -0.55f, -0.1f}, rt::MeshDesc::sphere(1.0f), sombra);
        base.transform().scale = {4.6f, 0.9f, 1.6f};
    }
}

// A bed of flowers across the meadow, spread evenly (golden-ratio steps: the same every run): on
// its top along the front when "altura" is one height, or over its front face when it is a range.
void construirFlores(rt::SceneObject& flores, const Contenido& f, int& numero) {
    const int n = f.entero("cantidad", 20, 0, 400);
    const float ancho = f.real("ancho", 44.0f, 1.0f, 500.0f);
    // A single number fills both ends of the range, so the height term below adds nothing and the
    // bed is level.
    const vec2 altura = f.tiene("altura") && f.datos().at("altura").is_array()
                            ? f.vector2("altura", {-7.45f, -7.45f})
                            : vec2(f.real("altura", -7.45f, -500.0f, 500.0f));
    const vec2 fondo = f.vector2("profundidad", {1.4f, 3.2f});
    const float tamFlor = f.real("tamano", 0.38f, 0.02f, 10.0f);
    const auto tonos = colores(f, "colores", {"#ffffff"}, flores.scene().engine().log());
    const rt::Material centro = superficie("#ffc93c", 0.2f);
    for (int i = 0; i < n; ++i) {
        // The half step centres each flower in its share of the width: 20 flowers over 44 units
        // stand 2.2 apart, from -20.9 to 20.9.
        const float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // Fractions of golden-ratio multiples spread over 0 to 1 without visible rows: v goes 0,
        // 0.618, 0.236 and so on, while w starts at 0.5.
        const float v = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        const float w = std::fmod(static_cast<float>(i) * 0.381966f + 0.5f, 1.0f);
        const vec3 at{(u - 0.5f) * ancho, altura.x + w * (altura.y - altura.x),
                      fondo.x + v * (fondo.y - fondo.x)};
        // The number runs on across beds, so names stay unique under the shared parent.
        auto& flor = malla(flores, "Flor" + std::to_string(++numero), at, rt::MeshDesc::sphere(tamFlor),
                           superficie(tonos[static_cast<std::size_t>(i) % tonos.size()], 0.2f));
        flor.transform().scale = {1.0f, 0.55f, 1.0f};
        // As a child it is squashed along with the flower. At the default size the flower's radius
        // is 0.19 and the centre reaches 0.12 + 0.0855 = 0.2055, so it just shows on top.
        malla(flor, "Centro", {0, 0.12f, 0}, rt::MeshDesc::sphere(tamFlor * 0.45f), centro);
    }
}

void construirSuelo(rt::Scene& escena, const Contenido& c) {
    auto& suelo = escena.createObject("Suelo");
    suelo.transform().position = c.vector3("posicion", {0, -21.5f, -2});
    const vec3 tam = c.vector3("tamano", {90, 28, 16});
    // With the defaults the top lies at -21.5 + 14 = -7.5 and the front face at z = -2 + 8 = 6.
    malla(suelo, "Prado", {0, 0, 0}, rt::MeshDesc::roundedBox(tam, 0.8f),
          superficie(c.color("color", "#7ed957"), 0.1f));
    malla(suelo, "Borde", {0, tam.y * 0.5f - 0.25f, tam.z * 0.5f - 0.2f},
          rt::MeshDesc::roundedBox({tam.x, 0.6f, 0.6f}, 0.25f),
          superficie(c.color("borde", "#5cc13c"), 0.1f));
    const auto colinas = c.lista("colinas");
    for (std::size_t i = 0; i < colinas.size(); ++i) {
        const Contenido& h = colinas[i];
        auto& o = escena.createObject("Colina" + std::to_string(i + 1));
        o.transform().position = h.vector3("posicion", {0, -9, -15});
        malla(o, "Forma", {0, 0, 0}, rt::MeshDesc::ellipsoid(h.vector3("tamano", {20, 9, 8})),
              superficie(h.color("color", "#9be36f"), 0.1f));
    }
    // Flowers in beds: "flores" is one bed or a list of them.
    const auto lechos = c.tiene("flores") && c.datos().at("flores").is_array()
                            ? c.lista("flores")
                            : std::vector<Contenido>{c.parte("flores")};
    // The flowers hang from a scene object of their own, not from the ground, so their heights do
    // not follow it. The default height of -7.45 fits the default top at -7.5; moving or resizing
    // the ground means changing the beds too.
    auto& flores = escena.createObject("Flores");
    int numero = 0;
    for (const Contenido& f : lechos) construirFlores(flores, f, numero);
}

void construirBanderines(rt::Scene& escena, const Contenido& c) {
    auto& raiz = escena.createObject("Banderines");
    const vec3 desde = c.vector3("desde", {-14.35f, 10.3f, 0.3f});
    const vec3 hasta = c.vector3("hasta", {14.35f, 10.3f, 0.3f});
    const float caida = c.real("caida", 1.3f, 0.0f, 20.0f);
    const int n = c.entero("cantidad", 17, 0, 200);
    const vec2 tam = c.vector2("tamano", {0.9f, 1.0f});
    const auto tonos = colores(c, "colores", {"#ff5c8a"}, escena.engine().log());
    // A point on the string for t from 0 to 1. The factor 4t(1 - t) is 0 at both ends and 1 in the
    // middle, so the full drop is reached at t = 0.5: with the defaults the string falls from 10.3
    // to 9.0.
    auto punto = [&](float t) {
        return glm::mix(desde, hasta, t) - vec3(0.0f, caida * 4.0f * t * (1.0f - t), 0.0f);
    };
    // The string, as short straight pieces along its sag.
    const int tramos = 24;
    const rt::Material cuerda = superficie(c.color("cuerda", "#fff4d6"), 0.2f);
    for (int i = 0; i < tramos; ++i) {
        const vec3 a = punto(static_cast<float>(i) / tramos), b = punto(static_cast<float>(i + 1) / tramos);
        const float largo = glm::length(b - a);
        // Pieces without length, as when both ends coincide and there is no sag, are skipped
        // before the division by largo below.
        if (!(largo > 1e-4f)) continue;
        // Each piece is 5% longer than its span, so neighbours overlap and the bends show no gaps.
        auto& t = malla(raiz, "Cuerda" + std::to_string(i + 1), (a + b) * 0.5f,
                        rt::MeshDesc::cylinder(0.08f, largo * 1.05f), cuerda);
        t.transform().rotation = glm::quat(vec3(0, 1, 0), (b - a) / largo);
    }
    for (int i = 0; i < n; ++i) {
        // Half steps keep the flags off the ends of the string; of 17, the ninth hangs exactly in
        // the middle.
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
        // A flat cone hanging tip down is a pennant.
        auto& b = malla(raiz, "Banderin" + std::to_string(i + 1), punto(t) - vec3(0.0f, tam.y * 0.5f, 0.0f),
                        rt::MeshDesc::cone(tam.x, tam.y),
                        superficie(tonos[static_cast<std::size_t>(i) % tonos.size()], 0.3f));
        // The half turn points the tip down. The position above is already lowered by half the
        // height, which puts the wide end on the string.
        b.transform().rotation = glm::angleAxis(glm::pi<float>(), vec3(0, 0, 1));
        b.transform().scale = {1.0f, 1.0f, 0.15f};
    }
}

}  // namespace

void construirFiesta(rt::Scene& escena, const Contenido& juego) {
    construirCielo(escena, juego.parte("cielo"));
    construirLuz(escena, juego.parte("luz"));
    construirSol(escena, juego.parte("sol"));
    // Takes the whole content because it reads two parts of it: the common shape in "nube" and the
    // list of places in "nubes".
    construirNubes(escena, juego);
    construirSuelo(escena, juego.parte("suelo"));
    construirBanderines(escena, juego.parte("banderines"));
}

}  // namespace zibu::juego3
