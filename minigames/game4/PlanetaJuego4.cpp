/*
 * Builds the ground of minigame 4 and the space around it from content values. Things set on or
 * above the sphere follow one path: a unit direction comes from a latitude and longitude, a spiral
 * or a given point, and posar turns it into a position and a rotation whose local +y points
 * outward, so child meshes are laid out as if on flat ground. Craters and flowers hang from the
 * planet, while obstacles and floating crystals are scene objects placed around the origin, so the
 * planet has to stay centred there. Layouts use no random numbers, and the same content gives the
 * same scene.
 */
#include "minigames/game4/PlanetaJuego4.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "minigames/common/Contenido.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "minigames/common/PiezasEscena.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu::juego4 {

using piezas::brillante;
using piezas::colorRgb;
using piezas::efecto;
using piezas::malla;
using piezas::superficie;

namespace {

using glm::vec2;
using glm::vec3;
using nlohmann::json;

constexpr vec3 kArriba{0.0f, 1.0f, 0.0f};

// Colours from a content list, each checked; `def` when the list is empty or all bad.
std::vector<std::string> colores(const Contenido& c, const std::string& clave, const std::string& def,
                                 rt::Log& log) {
    std::vector<std::string> out;
    for (const auto& t : c.textos(clave)) {
        // Wrapping each text in a one-key document lets the ordinary colour check run on it, with
        // the list's name in the origin passed along for messages.
        const Contenido uno(json{{"c", t}}, c.origen() + " " + clave, log);
        out.push_back(uno.color("c", def));
    }
    // The result holds at least one colour, which callers rely on when they take an index modulo
    // its size.
    if (out.empty()) out.push_back(def);
    return out;
}

// A mesh with few faces: small things far away need no more.
rt::MeshDesc esfera(float diametro, int segmentos) {
    rt::MeshDesc m = rt::MeshDesc::sphere(std::max(0.01f, diametro));
    m.segments = segmentos;
    // Rings follow segments at two thirds, with a floor of 4: 20 segments give 13 rings and 8 give
    // 5.
    m.rings = std::max(4, segmentos * 2 / 3);
    return m;
}

// A crater is a shallow coloured dish with a pale rim; it has no collider, so nothing catches on it.
void construirCrateres(rt::SceneObject& planeta, const Contenido& c, float radio) {
    auto& raiz = planeta.addChild("Crateres");
    const int n = c.entero("cantidad", 22, 0, 200);
    const vec2 tam = c.vector2("tamano", {1.0f, 2.6f});
    const float hondura = c.real("hondura", 0.22f, 0.01f, 2.0f);
    const float desfase = c.real("desfase", 0.37f, 0.0f, 1.0f);
    // Being a fraction of the crater's diameter, it keeps wide and narrow rims in proportion.
    const float grosor = c.real("grosorBorde", 0.04f, 0.005f, 0.25f);  // of the rim, over the diameter
    std::vector<rt::Material> fondos;
    for (const auto& t : colores(c, "colores", "#66c99d", planeta.scene().engine().log()))
        fondos.push_back(superficie(t, 0.05f));
    const rt::Material borde = superficie(c.color("borde", "#c8f5df"), 0.1f);
    for (int i = 0; i < n; ++i) {
        // Fractions of golden ratio multiples scatter the sizes evenly between the two limits.
        // With 1.0 to 2.6, crater 0 is 1.0 wide, crater 1 is 1.0 + 1.6 * 0.618 = 1.99 and crater 2
        // is 1.38.
        const float u = std::fmod(static_cast<float>(i) * 0.618034f, 1.0f);
        const float d = tam.x + (tam.y - tam.x) * u;
        auto& o = raiz.addChild("Crater" + std::to_string(i + 1));
        // The centre sinks by a tenth of the depth: with radius 10 and depth 0.22 it sits at
        // 9.978. The rim below is raised by the same amount, which puts its centre back at exactly
        // 10.
        posar(o, espiral(i, n, desfase), radio - hondura * 0.1f);
        malla(o, "Fondo", {0, 0, 0}, rt::MeshDesc::ellipsoid({d, hondura, d}),
              fondos[static_cast<std::size_t>(i) % fondos.size()]);
        malla(o, "Borde", {0, hondura * 0.1f, 0}, rt::MeshDesc::torus(d * 1.08f, d * grosor), borde);
    }
}

// Small flowers on short stems, dotted over the ground.
void construirFlores(rt::SceneObject& planeta, const Contenido& c, float radio) {
    auto& raiz = planeta.addChild("Flores");
    const int n = c.entero("cantidad", 60, 0, 600);
    const float tam = c.real("tamano", 0.22f, 0.02f, 3.0f);
    const float desfase = c.real("desfase", 0.71f, 0.0f, 1.0f);
    const auto tonos = colores(c, "colores", "#ffffff", planeta.scene().engine().log());
    const rt::Material tallo = superficie(c.color("tallo", "#3fa872"), 0.1f);
    const rt::Material centro = superficie("#ffc93c", 0.2f);
    for (int i = 0; i < n; ++i) {
        auto& o = raiz.addChild("Flor" + std::to_string(i + 1));
        posar(o, espiral(i, n, desfase), radio);
        // The stem is 1.2 sizes long and centred at 0.6, so it starts at the ground and ends just
        // under the petals' centre at 1.25.
        malla(o, "Tallo", {0, tam * 0.6f, 0}, rt::MeshDesc::cylinder(tam * 0.18f, tam * 1.2f), tallo);
        auto& flor = malla(o, "Petalos", {0, tam * 1.25f, 0}, esfera(tam, 10),
                           superficie(tonos[static_cast<std::size_t>(i) % tonos.size()], 0.3f));
        flor.transform().scale = {1.0f, 0.55f, 1.0f};
        malla(flor, "Centro", {0, tam * 0.35f, 0}, esfera(tam * 0.45f, 8), centro);
    }
}

// A cluster of glowing crystal spikes on a rock: driving into it ends the game.
void construirObstaculos(rt::Scene& escena, const Contenido& c, float radio) {
    auto& log = escena.engine().log();
    const float radioColision = c.real("radioColision", 0.85f, 0.1f, 5.0f);
    const Contenido base = c.parte("base");
    const vec3 tamBase = base.vector3("tamano", {1.5f, 0.5f, 1.5f});
    const rt::Material roca = superficie(base.color("color", "#6a4aa8"), 0.2f);
    const float brillo = c.real("brilloPropio", 0.35f, 0.0f, 1.0f);
    std::vector<rt::Material> cristales;
    for (const auto& t : colores(c, "colores", "#ff4fa3", log)) {
        rt::Material m = superficie(t, 0.8f);
        // Emission is a share of the spike's own colour, so a brighter glow keeps its hue.
        m.emission = vec3(m.color) * brillo;
        cristales.push_back(m);
    }
    const Contenido glow = c.parte("resplandor");
    const rt::Material halo = brillante(glow.color("color", "#ff7ac0"), glow.real("alfa", 0.18f, 0.0f, 1.0f));
    const float diamHalo = glow.real("diametro", 2.6f, 0.0f, 20.0f);
    const auto pinchos = c.lista("pinchos");
    // The entries are bare number pairs, not objects, so the raw list is read here and each entry
    // is wrapped below to pass through the checked reader. A missing key means no obstacles and no
    // warning.
    const json lugares = c.tiene("lugares") ? c.datos().at("lugares") : json::array();
    if (!lugares.is_array()) log.warning(c.origen() + ": 'lugares' must be a list; no spikes are placed");
    int i = 0;
    for (const auto& l : lugares.is_array() ? lugares : json::array()) {
        // The index in this origin counts from 0, but the object's name counts from 1, since i
        // goes up in between: "lugares 0" belongs to Obstaculo1.
        const Contenido lugar(json{{"l", l}}, c.origen() + " lugares " + std::to_string(i), log);
        const vec2 latLon = lugar.vector2("l", {0.0f, 0.0f});
        auto& o = escena.createObject("Obstaculo" + std::to_string(++i));
        o.setTag(etiquetas::kObstaculoPlayer);
        posar(o, direccion(latLon.x, latLon.y), radio);
        // The sphere is lifted by 0.6 of its radius along the outward axis. With 0.85 its centre
        // is 0.51 above the ground, and it reaches from 0.34 below to 1.36 above.
        auto& col = o.addComponent<rt::SphereCollider>(
            rt::SphereColliderDef{.center = {0.0f, radioColision * 0.6f, 0.0f}, .radius = radioColision});
        col.setTrigger(true);
        col.setLayer(kCapaObstaculos);
        malla(o, "Roca", {0, tamBase.y * 0.2f, 0}, rt::MeshDesc::ellipsoid(tamBase, 0.3f), roca);
        // The same spike list dresses each obstacle, and colours cycle by spike index, so
        // obstacles differ in place but not in shape.
        for (std::size_t k = 0; k < pinchos.size(); ++k) {
            const Contenido& p = pinchos[k];
            auto& pincho = malla(o, "Pincho" + std::to_string(k + 1), p.vector3("pos", {0, 0.75f, 0}),
                                 rt::MeshDesc::cone(p.real("diametro", 0.5f, 0.05f, 5.0f),
                                                    p.real("altura", 1.5f, 0.05f, 10.0f)),
                                 cristales[k % cristales.size()]);
            pincho.transform().rotation = glm::quat(glm::radians(p.vector3("inclinacion", {0, 0, 0})));
        }
        // A diameter of 0 in the content leaves the halo out.
        if (diamHalo > 0.0f) malla(o, "Resplandor", {0, 0.7f, 0}, esfera(diamHalo, 20), halo);
    }
}

// Crystals floating over the equator: a missile that flies into one explodes there.
void construirLimites(rt::Scene& escena, const Contenido& c) {
    auto& log = escena.engine().log();
    const vec3 tam = c.vector3("tamano", {2, 2, 2});
    rt::Material cristal = superficie(c.color("color", "#7ff0ff"), 0.9f, c.real("alfa", 0.6f, 0.05f, 1.0f));
    cristal.emission = vec3(cristal.color) * 0.3f;
    const rt::Material halo =
        brillante(c.color("resplandor", "#c9fbff"), c.real("alfaResplandor", 0.22f, 0.0f, 1.0f));
    const float giro = c.real("giro", 40.0f, -720.0f, 720.0f);
    // Used both when the key is missing and when it isn't a list, though only the second case
    // warns. An empty list is respected and places nothing.
    const json defecto = json::array({{14, 0, 0}, {-14, 0, 0}, {0, 0, 14}, {0, 0, -14}});
    json lugares = c.tiene("lugares") ? c.datos().at("lugares") : defecto;
    if (!lugares.is_array()) {
        log.warning(c.origen() + ": 'lugares' must be a list; the four over the equator are used");
        lugares = defecto;
    }
    int i = 0;
    for (const auto& l : lugares) {
        const Contenido lugar(json{{"p", l}}, c.origen() + " lugares " + std::to_string(i), log);
        const vec3 p = lugar.vector3("p", {14.0f, 0.0f, 0.0f});
        auto& o = escena.createObject("LimiteFlotante" + std::to_string(++i));
        o.setTag(etiquetas::kLimitePlayer);
        // The point is split into a distance and a direction: {14, 0, 0} gives altitude 14, which
        // is 4 above a planet of radius 10, with the box's y axis pointing along +x. A point at
        // the centre has no direction, so it takes +y instead of dividing by zero.
        const float altura = glm::length(p);
        posar(o, altura > 1e-4f ? p / altura : kArriba, altura);
        // The box goes on the outer object and not on the turning gem, so the collision shape
        // keeps its orientation while the crystal spins.
        auto& col = o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = tam});
        col.setTrigger(true);
        col.setLayer(kCapaLimites);
        // Two cones base to base: a gem that turns on the spot.
        auto& gema = o.addChild("Cristal");
        auto& vuelta = gema.addComponent<GiroAutomatico>();
        vuelta.rotacionVelocidad = giro;
        vuelta.giroY = true;
        // The gem is kept inside the box: for a size of 2 each cone is 1.4 wide and 0.9 high, 1.8
        // in all.
        const float ancho = std::min(tam.x, tam.z) * 0.7f, alto = tam.y * 0.45f;
        malla(gema, "Arriba", {0, alto * 0.5f, 0}, rt::MeshDesc::cone(ancho, alto), cristal);
        auto& abajo = malla(gema, "Abajo", {0, -alto * 0.5f, 0}, rt::MeshDesc::cone(ancho, alto), cristal);
        // A half turn about x points the lower cone's tip down, so that the wide ends meet in the
        // middle.
        abajo.transform().rotation = glm::angleAxis(glm::pi<float>(), vec3(1, 0, 0));
        malla(o, "Resplandor", {0, 0, 0}, esfera(std::max({tam.x, tam.y, tam.z}) * 0.95f, 20), halo);
    }
}

void construirCielo(rt::Scene& escena, const Contenido& c) {
    piezas::cielo(escena, c, {.arriba = "#0d0b36", .horizonte = "#35206e", .relleno = "#1a1148", .nubes = 0.0f,
                              .ambiente = 2.0f});
}

// Stars all round: the rover sees the sky from every side of its planet.
void construirEstrellas(rt::Scene& escena, const Contenido& c) {
    auto& raiz = escena.createObject("Estrellas");
    const int n = c.entero("cantidad", 240, 0, 3000);
    const float radio = c.real("radio", 220.0f, 30.0f, 2000.0f);
    const vec2 tam = c.vector2("tamano", {0.9f, 2.4f});
    const float halo = c.real("halo", 0.25f, 0.0f, 1.0f);
    std::vector<rt::Material> tonos;
    for (const auto& t : colores(c, "colores", "#ffffff", escena.engine().log()))
        tonos.push_back(brillante(t));
    // Three sizes, so the whole sky shares three meshes.
    const float tamanos[3] = {tam.x, (tam.x + tam.y) * 0.5f, tam.y};
    for (int i = 0; i < n; ++i) {
        // Every seventh star, starting with the first, takes the largest size. Of the others, odd
        // indices take the middle size and even ones the smallest: 0 is 2.4, 1 is 1.65 and 2 is
        // 0.9 with the fallback sizes.
        const float s = tamanos[i % 7 == 0 ? 2 : i % 2];
        const rt::Material& m = tonos[static_cast<std::size_t>(i) % tonos.size()];
        auto& e =
            malla(raiz, "Estrella" + std::to_string(i + 1), espiral(i, n, 0.13f) * radio, esfera(s, 8), m);
        // The golden ratio fractions are spread evenly over 0 to 1, so `halo` is roughly the share
        // of stars that get one. At 0.25, stars 0, 2 and 5 (0, 0.236, 0.09) do, while 1, 3 and 4
        // don't.
        if (std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) < halo) {
            rt::Material brillo = m;
            brillo.color.a = 0.12f;
            brillo.transparent = true;
            malla(e, "Halo", {0, 0, 0}, esfera(s * 2.4f, 10), brillo);
        }
    }
}

void construirPlanetaLejano(rt::Scene& escena, const Contenido& c, int indice) {
    auto& ancla = escena.createObject(c.texto("nombre", "PlanetaLejano" + std::to_string(indice + 1)));
    ancla.transform().position = c.vector3("posicion", {-90, 70, 120});
    ancla.transform().rotation = glm::quat(glm::radians(c.vector3("inclinacion", {0, 0, 0})));
    // The spin sits on a child of the tilted anchor, so the body turns about its leaning axis. The
    // atmosphere and ring hang from the anchor and stay still.
    auto& cuerpo = ancla.addChild("Cuerpo");
    auto& giro = cuerpo.addComponent<GiroAutomatico>();
    giro.rotacionVelocidad = c.real("giro", 4.0f, -360.0f, 360.0f);
    giro.giroY = true;
    const float diametro = c.real("diametro", 20.0f, 0.1f, 500.0f);
    rt::Material piel = superficie(c.color("color", "#ff9e6d"), c.real("brillo", 0.2f, 0.0f, 1.0f));
    piel.emission = colorRgb(c.color("emision", "#000000"));
    malla(cuerpo, "Superficie", {0, 0, 0}, rt::MeshDesc::sphere(diametro), piel);
    // Here the key holds a colour directly, unlike the main planet's `atmosfera`, which is a
    // section with its own values.
    if (c.tiene("atmosfera"))
        malla(ancla, "Atmosfera", {0, 0, 0}, rt::MeshDesc::sphere(diametro * 1.08f),
              brillante(c.color("atmosfera", "#ffffff"), c.real("alfaAtmosfera", 0.18f, 0.0f, 1.0f)));
    if (c.tiene("anillo")) {
        const Contenido a = c.parte("anillo");
        const float exterior = a.real("diametro", diametro * 1.9f, 0.1f, 1000.0f);
        // The thickness can't pass a quarter of the ring's diameter, whatever the content asks. A
        // planet of diameter 20 gets by default a ring of 38 with thickness 2, well under the cap
        // of 9.5.
        const float grosor = std::min(a.real("grosor", diametro * 0.1f, 0.01f, 100.0f), exterior * 0.25f);
        auto& anillo =
            malla(ancla, "Anillo", {0, 0, 0}, rt::MeshDesc::torus(exterior, grosor),
                  superficie(a.color("color", "#ffe0a8"), 0.3f, a.real("alfa", 0.8f, 0.05f, 1.0f)));
        anillo.transform().scale = {1.0f, a.real("aplanado", 0.15f, 0.01f, 1.0f), 1.0f};
    }
}

}  // namespace

// Takes degrees and returns a unit vector: latitude 90 is +y, while on the equator longitude 0 is
// +x and 90 is +z.
glm::vec3 direccion(float latitud, float longitud) {
    const float la = glm::radians(latitud), lo = glm::radians(longitud);
    return {std::cos(la) * std::cos(lo), std::sin(la), std::cos(la) * std::sin(lo)};
}

// `dir` must have unit length, because the position is scaled from it as it comes; only the
// rotation normalizes it. The position is local, so for children of the planet it is measured from
// the planet's centre. The turn about `dir` isn't chosen by the caller: it follows from the
// shortest rotation from +y.
void posar(rt::SceneObject& o, const glm::vec3& dir, float altura) {
    o.transform().position = dir * altura;
    o.transform().rotation = desdeHasta(kArriba, dir);
}

// Spreads n unit directions evenly over the sphere. Heights go down in equal steps, offset by half
// a step so that no point falls on a pole: n = 4 gives 0.75, 0.25, -0.25 and -0.75. Each point
// also turns about 137.5 degrees from the one before, which avoids visible columns. `desfase` is a
// fraction of a full turn, and different values keep two layers such as craters and flowers from
// sharing the same pattern.
glm::vec3 espiral(int i, int n, float desfase) {
    const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(std::max(n, 1));
    const float r = std::sqrt(std::max(0.0f, 1.0f - y * y));
    const float a =
        glm::pi<float>() * (3.0f - std::sqrt(5.0f)) * static_cast<float>(i) + glm::two_pi<float>() * desfase;
    return {std::cos(a) * r, y, std::sin(a) * r};
}

rt::SceneObject& construirPlaneta(rt::Scene& escena, const Contenido& juego) {
    const Contenido c = juego.parte("planeta");
    const float radio = c.real("radio", 10.0f, 1.0f, 200.0f);
    auto& planeta = escena.createObject("Planeta");
    // The ground carries the same tag as the floating crystals, but it has its own layer and isn't
    // made a trigger.
    planeta.setTag(etiquetas::kLimitePlayer);
    auto& suelo = planeta.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = radio});
    suelo.setLayer(kCapaSuelo);
    rt::PhysicsMaterial m;
    m.friction = c.real("friccion", 0.3f, 0.0f, 10.0f);
    m.bounciness = c.real("rebote", 0.0f, 0.0f, 1.0f);
    suelo.setMaterial(m);
    // Fine enough that its outline stays round right in front of the camera.
    rt::MeshDesc forma = rt::MeshDesc::sphere(radio * 2.0f);
    forma.segments = c.entero("segmentos", 96, 16, 256);
    forma.rings = c.entero("anillos", 64, 8, 256);
    malla(planeta, "Superficie", {0, 0, 0}, forma,
          superficie(c.color("color", "#7fdcae"), c.real("brillo", 0.15f, 0.0f, 1.0f)));
    construirCrateres(planeta, c.parte("crateres"), radio);
    construirFlores(planeta, c.parte("flores"), radio);
    if (c.tiene("atmosfera")) {
        const Contenido a = c.parte("atmosfera");
        // Copying the surface's shape keeps the same segments and rings, and only the size grows:
        // radius 10 with thickness 0.6 gives a diameter of 21.2.
        rt::MeshDesc halo = forma;
        halo.size = vec3((radio + a.real("grosor", 0.6f, 0.0f, 20.0f)) * 2.0f);
        malla(planeta, "Atmosfera", {0, 0, 0}, halo,
              brillante(a.color("color", "#c9fff0"), a.real("alfa", 0.12f, 0.0f, 1.0f)));
    }
    construirObstaculos(escena, juego.parte("obstaculos"), radio);
    // Obstacles receive the radius and follow the ground if it changes. The floating crystals take
    // their height from their own points, so a larger planet needs those points moved out too.
    construirLimites(escena, juego.parte("limites"));
    return planeta;
}

void construirEspacio(rt::Scene& escena, const Contenido& juego) {
    construirCielo(escena, juego.parte("cielo"));
    construirEstrellas(escena, juego.parte("estrellas"));
    const auto lejanos = juego.lista("planetasLejanos");
    for (std::size_t i = 0; i < lejanos.size(); ++i)
        construirPlanetaLejano(escena, lejanos[i], static_cast<int>(i));
}

}  // namespace zibu::juego4
