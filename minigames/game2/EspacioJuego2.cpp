/*
 * Turns the minigame's JSON content into the scenery around the field: sky, light, star layers and
 * planets. construirEspacio hands the matching part of the content to one helper per kind of
 * scenery, and that helper creates the scene objects, reading values with a default and mostly a
 * range. The helpers share no state and run once while the scene is built; later motion is left to
 * the DerivaEstrellas and GiroAutomatico components attached here. A layer's or planet's place in
 * its list is passed along as its index, which feeds object names and the star layout.
 */
#include "minigames/game2/EspacioJuego2.hpp"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "minigames/common/Contenido.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "minigames/common/PiezasEscena.hpp"
#include "minigames/game2/DerivaEstrellas.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec3;
using nlohmann::json;
using piezas::brillante;
using piezas::colorRgb;
using piezas::efecto;
using piezas::malla;
using piezas::particulas;
using piezas::superficie;

void construirCielo(rt::Scene& escena, const Contenido& c) {
    // "relleno" is never seen behind the field; it is the fill light of the faces the camera sees
    // (they face -y).
    piezas::cielo(escena, c, {.arriba = "#070720", .horizonte = "#2b1650", .relleno = "#8c86c8", .nubes = 0.3f,
                              .ambiente = 1.0f});
}

void construirLuz(rt::Scene& escena, const Contenido& c, vec3 arribaPantalla) {
    auto& sol = escena.createObject("Luz");
    vec3 dir = c.vector3("direccion", {0.4f, 0.75f, 0.55f});
    // Written as a negated comparison so that a NaN length also falls back to the default, as a
    // near-zero one does; neither could be normalized.
    if (!(glm::length(dir) > 1e-4f)) dir = {0.4f, 0.75f, 0.55f};
    dir = glm::normalize(dir);
    // quatLookAt needs an up vector that is not parallel to the direction. Above a cosine of 0.99,
    // roughly 8 degrees apart or less, +z takes the place of the screen's up.
    const vec3 arriba = std::fabs(glm::dot(dir, arribaPantalla)) > 0.99f ? vec3(0, 0, 1) : arribaPantalla;
    sol.transform().rotation = glm::quatLookAt(dir, arriba);
    rt::LightDef luz;
    luz.color = colorRgb(c.color("color", "#fff1e0"));
    luz.intensity = c.real("intensidad", 1.1f, 0.0f, 4.0f);
    luz.shadows = c.booleano("sombras", false);
    sol.addComponent<rt::Light>(luz);
}

// A layer of stars spread evenly (a low-discrepancy sequence, so no star sits on another and the
// layout is the same every run without drawing on the game's random numbers).
void construirCapa(rt::Scene& escena, const Contenido& c, int indice) {
    // Stars become children of this object, spread over x by 'ancho' and over z from 'desde' to
    // 'hasta', all at y = 'altura'.
    auto& capa = escena.createObject("Estrellas" + std::to_string(indice + 1));
    const float altura = c.real("altura", 20.0f, -500.0f, 500.0f);
    const float ancho = c.real("ancho", 80.0f, 1.0f, 1000.0f);
    auto& deriva = capa.addComponent<DerivaEstrellas>();
    deriva.velocidad = c.real("velocidad", 1.0f, -100.0f, 100.0f);
    deriva.desde = c.real("desde", -30.0f, -1000.0f, 1000.0f);
    deriva.hasta = c.real("hasta", 90.0f, -1000.0f, 1000.0f);
    if (!(deriva.hasta > deriva.desde)) {
        escena.engine().log().warning(c.origen() +
                                      ": 'hasta' must be beyond 'desde'; the layer stands still");
        // The star positions below use this range too, so a rejected one is replaced by a strip
        // one unit deep with no drift.
        deriva.hasta = deriva.desde + 1.0f;
        deriva.velocidad = 0.0f;
    }
    const int cantidad = c.entero("cantidad", 60, 0, 2000);
    const glm::vec2 tamano = c.vector2("tamano", {0.1f, 0.25f});
    std::vector<std::string> colores = c.textos("colores");
    // The list must not stay empty: stars pick their material with a modulo by its size.
    if (colores.empty()) colores = {"#ffffff"};
    const float alfa = c.real("alfa", 1.0f, 0.05f, 1.0f);
    const float halo = c.real("halo", 0.0f, 0.0f, 1.0f);  // share of stars with a soft glow round them
    std::vector<rt::Material> materiales;
    for (const auto& col : colores) {
        // Wraps the bare string in a one-key object so that it goes through the same color()
        // reading as other colours, with white as the default.
        const Contenido uno(json{{"c", col}}, c.origen() + " colores", escena.engine().log());
        materiales.push_back(brillante(uno.color("c", "#ffffff"), alfa));
    }
    // Three sizes, so that a layer shares three meshes.
    const float tamanos[3] = {tamano.x, (tamano.x + tamano.y) * 0.5f, tamano.y};
    constexpr double kA = 0.7548776662466927, kB = 0.5698402909980532;  // the plastic number's R2 steps
    // Shifts the start of the sequence per layer, so that layers do not repeat the same pattern
    // behind one another. Reordering the layers in the content therefore changes their layout.
    const double inicio = 0.31 * indice;
    for (int i = 0; i < cantidad; ++i) {
        const double n = static_cast<double>(i + 1);
        // The fractional parts give a point in the unit square. In layer 0 the first star has u =
        // 0.755 and v = 0.570, which with the default ranges puts it at x = 20.4, z = 38.4.
        const float u = static_cast<float>(std::fmod(inicio + kA * n, 1.0));
        const float v = static_cast<float>(std::fmod(inicio * 0.7 + kB * n, 1.0));
        const vec3 at{(u - 0.5f) * ancho, altura, deriva.desde + v * (deriva.hasta - deriva.desde)};
        // Out of ten stars, two are large (i = 0, 5), four medium (1, 3, 7, 9) and four small (2,
        // 4, 6, 8).
        const float s = tamanos[static_cast<std::size_t>(i % 5 == 0 ? 2 : i % 2)];
        // 'tamano' is read without a range, so the floor keeps a zero or negative size from
        // reaching the mesh.
        rt::MeshDesc m = rt::MeshDesc::sphere(std::max(0.01f, s));
        m.segments = 10;
        m.rings = 6;
        auto& estrella = malla(capa, "Estrella" + std::to_string(i + 1), at, m,
                               materiales[static_cast<std::size_t>(i) % materiales.size()]);
        // Golden-ratio steps scatter the chosen stars instead of bunching them. With halo = 0.25,
        // stars 0, 2, 5 and 10 are the first to get one.
        if (halo > 0.0f && std::fmod(static_cast<float>(i) * 0.618034f, 1.0f) < halo) {
            rt::MeshDesc h = rt::MeshDesc::sphere(std::max(0.01f, s * 3.2f));
            h.segments = 12;
            h.rings = 8;
            rt::Material brillo = materiales[static_cast<std::size_t>(i) % materiales.size()];
            // The halo's alpha replaces the layer's 'alfa'; the material is a copy, so the star
            // keeps its own.
            brillo.color.a = 0.16f;
            brillo.transparent = true;
            malla(estrella, "Halo", {0, 0, 0}, h, brillo);
        }
    }
}

// The anchor holds position and tilt while the spin sits on the child "Cuerpo", so the planet
// turns about its tilted axis and the atmosphere and ring, children of the anchor, stay out of the
// spin.
void construirPlaneta(rt::Scene& escena, const Contenido& c, int indice) {
    auto& ancla = escena.createObject(c.texto("nombre", "Planeta" + std::to_string(indice + 1)));
    ancla.transform().position = c.vector3("posicion", {20, 40, 50});
    const vec3 inclinacion = glm::radians(c.vector3("inclinacion", {0, 0, 0}));
    ancla.transform().rotation = glm::quat(inclinacion);
    auto& cuerpo = ancla.addChild("Cuerpo");
    auto& giro = cuerpo.addComponent<GiroAutomatico>();
    giro.rotacionVelocidad = c.real("giro", 4.0f, -360.0f, 360.0f);
    giro.giroY = true;
    const float diametro = c.real("diametro", 12.0f, 0.1f, 500.0f);
    rt::Material piel =
        materialDe(c.color("color", "#ff9e6d"), c.texto("patron", ""), c.real("brillo", 0.2f, 0.0f, 1.0f));
    piel.mainTextureScale = c.vector2("repeticion", {1, 1});
    piel.emission = colorRgb(c.color("emision", "#000000"));
    malla(cuerpo, "Superficie", {0, 0, 0}, rt::MeshDesc::sphere(diametro), piel);
    if (c.tiene("atmosfera"))
        malla(ancla, "Atmosfera", {0, 0, 0}, rt::MeshDesc::sphere(diametro * 1.08f),
              brillante(c.color("atmosfera", "#ffffff"), c.real("alfaAtmosfera", 0.18f, 0.0f, 1.0f)));
    if (c.tiene("anillo")) {
        const Contenido a = c.parte("anillo");
        const float exterior = a.real("diametro", diametro * 1.9f, 0.1f, 1000.0f);
        // The tube is capped at a quarter of the ring's diameter: a 'diametro' of 4 with a
        // 'grosor' of 3 gives 1.
        const float grosor = std::min(a.real("grosor", diametro * 0.1f, 0.01f, 100.0f), exterior * 0.25f);
        rt::Material m = materialDe(a.color("color", "#ffe0a8"), "", 0.3f);
        m.color.a = a.real("alfa", 0.8f, 0.05f, 1.0f);
        m.transparent = m.color.a < 1.0f;
        auto& anillo = malla(ancla, "Anillo", {0, 0, 0}, rt::MeshDesc::torus(exterior, grosor), m);
        // Squashing y alone turns the round tube into a flat band without changing the ring's
        // diameter.
        anillo.transform().scale = {1.0f, a.real("aplanado", 0.15f, 0.01f, 1.0f), 1.0f};
    }
}

}  // namespace

void construirEspacio(rt::Scene& escena, const Contenido& juego, vec3 arribaPantalla) {
    construirCielo(escena, juego.parte("cielo"));
    construirLuz(escena, juego.parte("luz"), arribaPantalla);
    const auto capas = juego.parte("estrellas").lista("capas");
    for (std::size_t i = 0; i < capas.size(); ++i) construirCapa(escena, capas[i], static_cast<int>(i));
    const auto planetas = juego.lista("planetas");
    for (std::size_t i = 0; i < planetas.size(); ++i)
        construirPlaneta(escena, planetas[i], static_cast<int>(i));
}

}  // namespace zibu
