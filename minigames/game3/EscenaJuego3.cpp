#include "minigames/game3/EscenaJuego3.hpp"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorCameraShake.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/EncuadreJuego.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "minigames/common/PiezasEscena.hpp"
#include "minigames/game3/ConfetiGlobo.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorGeneradorGlobos.hpp"
#include "minigames/game3/ControladorGlobos.hpp"
#include "minigames/game3/ControladorPlayerJuego3.hpp"
#include "minigames/game3/ControladorRotacionMovimiento.hpp"
#include "minigames/game3/ControladorSonidoJuego3.hpp"
#include "minigames/game3/FiestaJuego3.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Engine.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec3;
using nlohmann::json;
using piezas::brillante;
using piezas::efecto;
using piezas::malla;
using piezas::superficie;

constexpr int kMapa = 3;
constexpr ControladorMenuJuego::Niveles kNivelesPorDefecto{5, 15, 30, 50, 75, 100};

// Collision layers: the ball meets everything it bounces off, pops or picks up; a balloon's trigger
// zone meets only the collectible (which takes balloons away), so the ball never gets a trigger
// contact from a balloon as well as the solid one.
enum Capa : int { kCapaBola = 1, kCapaParedes, kCapaObstaculos, kCapaGlobos, kCapaZonaGlobos, kCapaZibucito };
const std::vector<std::pair<int, int>> kSeEncuentran = {
    {kCapaBola, kCapaParedes},  {kCapaBola, kCapaObstaculos},     {kCapaBola, kCapaGlobos},
    {kCapaBola, kCapaZibucito}, {kCapaZonaGlobos, kCapaZibucito},
};

// The whole matrix of these layers, set again by every load: the physics world outlives the scene.
void capas(rt::Engine& engine) {
    engine.subsystem<rt::Physics>().meetOnly(kCapaBola, kCapaZibucito, kSeEncuentran);
}

// The clips of minigame 3 in content/sonidos_juegos.json.
struct Clips {
    rt::ClipRef musica, rebotar, impacto, voces, globo;
};

Clips clipsJuego3(rt::Engine& engine) {
    const Contenido c = Contenido::cargar(engine, "sonidos_juegos.json").parte("juego3");
    return {c.clip("clipMusica1"), c.clip("clipSfxRebotar"), c.clip("clipSfxImpacto"),
            c.clip("clipVocesImpacto"), c.clip("clipSfxGlobo")};
}

// A bouncy surface from the content: all the speed back and no grip, unless it says otherwise.
rt::PhysicsMaterial materialRebote(const Contenido& c) {
    rt::PhysicsMaterial m;
    m.bounciness = c.real("rebote", 1.0f, 0.0f, 1.0f);
    m.friction = c.real("friccion", 0.0f, 0.0f, 10.0f);
    // The bubble keeps all its bounce and slides along whatever it meets.
    m.bounceCombine = rt::Combine::Maximum;
    m.frictionCombine = rt::Combine::Minimum;
    return m;
}

// The arena for this screen: on a screen narrower than `retrato.aspectoMaximo` (width over height)
// the changes of "retrato" are laid over the file, so that the arena grows upward and fills a tall
// picture instead of a strip along its bottom. The float's range is fixed, so the arena cannot
// narrow; the screen's shape at load decides, and a restart after turning the screen picks again.
Contenido contenidoJuego3(rt::Engine& engine) {
    const Contenido juego = Contenido::cargar(engine, "juego3.json");
    const Contenido retrato = juego.parte("retrato");
    const float w = static_cast<float>(engine.screenWidth());
    const float h = static_cast<float>(engine.screenHeight());
    if (!retrato.tiene("cambios") || !(h > 0.0f) || w / h > retrato.real("aspectoMaximo", 0.8f, 0.1f, 10.0f))
        return juego;
    const json& cambios = retrato.datos().at("cambios");
    if (!cambios.is_object()) {
        engine.log().warning(retrato.origen() + ": 'cambios' must be an object; the wide arena is used");
        return juego;
    }
    json datos = juego.datos();
    datos.merge_patch(cambios);
    return Contenido(std::move(datos), juego.origen(), engine.log());
}

float inclinacionCamara(const Contenido& camara) {
    return glm::radians(camara.real("inclinacion", 12.0f, 0.0f, 60.0f));
}

// The rig looks at the field from in front and a little above, and stands back until the play area
// fits the screen; the camera is its child, so that the shake moves it locally.
void construirCamara(rt::Scene& escena, const Contenido& c) {
    auto& rig = escena.createObject("CamaraRig");
    const float inclinacion = inclinacionCamara(c);
    const vec3 mirada{0.0f, -std::sin(inclinacion), -std::cos(inclinacion)};
    rig.transform().rotation = glm::quatLookAt(mirada, vec3(0, 1, 0));
    auto& cam = rig.addChild("Main Camera");
    cam.setTag(rt::Camera::kMainCameraTag);
    cam.addComponent<rt::Camera>(rt::CameraDef{.fieldOfView = c.real("campoVision", 40.0f, 10.0f, 120.0f),
                                               .nearClip = 0.5f,
                                               .farClip = c.real("lejania", 400.0f, 50.0f, 5000.0f),
                                               .isMain = true});
    cam.addComponent<ControladorCameraShake>();
    auto& encuadre = rig.addComponent<EncuadreJuego>();
    encuadre.centro = c.vector3("centro", {0.0f, 1.1f, 0.0f});
    encuadre.ancho = c.real("ancho", 31.0f, 1.0f, 500.0f);
    encuadre.alto = c.real("alto", 19.0f, 1.0f, 500.0f);
    encuadre.distanciaMinima = c.real("distanciaMinima", 20.0f, 1.0f, 500.0f);
    encuadre.anclajeVertical = c.real("anclajeVertical", 0.0f, -1.0f, 1.0f);
}

// A candy-striped block: the body in its colour with bands of `franjas` across its longest side.
void bloqueRayado(rt::SceneObject& o, const Contenido& c, vec3 tam) {
    malla(o, "Cuerpo", {0, 0, 0}, rt::MeshDesc::roundedBox(tam, std::min({tam.x, tam.y, tam.z}) * 0.3f),
          superficie(c.color("color", "#ff7eb6"), 0.45f));
    if (!c.tiene("franjas")) return;
    const int eje = tam.x >= tam.y ? 0 : 1;
    const float largo = tam[eje];
    const float paso = c.real("paso", 1.2f, 0.2f, 50.0f);
    const int n = static_cast<int>(largo / paso);
    const rt::Material franja = superficie(c.color("franjas", "#ffffff"), 0.45f);
    vec3 medida = tam * 1.03f;
    medida[eje] = paso * 0.45f;
    for (int i = 0; i < n; ++i) {
        vec3 at{0.0f};
        at[eje] = -largo * 0.5f + paso * (static_cast<float>(i) + 0.5f) +
                  (largo - paso * static_cast<float>(n)) * 0.5f;
        malla(o, "Franja" + std::to_string(i + 1), at, rt::MeshDesc::box(medida), franja);
    }
    if (eje == 1 && c.tiene("remate"))
        malla(o, "Remate", {0, tam.y * 0.5f + tam.x * 0.35f, 0}, rt::MeshDesc::sphere(tam.x * 1.1f),
              superficie(c.color("remate", "#ffd23f"), 0.6f));
}

void construirParedes(rt::Scene& escena, const Contenido& juego) {
    const json defecto = json::array({
        {{"nombre", "ParedIzquierda"}, {"posicion", {-14.35, 1.2, 0}}, {"tamano", {1.5, 18.4, 2.2}}},
        {{"nombre", "ParedDerecha"}, {"posicion", {14.35, 1.2, 0}}, {"tamano", {1.5, 18.4, 2.2}}},
        {{"nombre", "Techo"}, {"posicion", {0, 7.6, 0}}, {"tamano", {27.2, 1.2, 2.0}}},
    });
    json lista = juego.tiene("paredes") ? juego.datos().at("paredes") : defecto;
    if (!lista.is_array()) {
        escena.engine().log().warning(juego.origen() +
                                      ": 'paredes' must be a list; the arena's walls are used");
        lista = defecto;
    }
    const rt::PhysicsMaterial rebote = materialRebote(juego.parte("materialParedes"));
    int i = 0;
    for (const auto& p : lista) {
        const Contenido c(p.is_object() ? p : json::object(),
                          juego.origen() + " paredes " + std::to_string(i), escena.engine().log());
        auto& o = escena.createObject(c.texto("nombre", "Pared" + std::to_string(++i)));
        o.transform().position = c.vector3("posicion", {0, 0, 0});
        const vec3 tam = c.vector3("tamano", {1, 1, 1});
        auto& col = o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = tam});
        col.setLayer(kCapaParedes);
        col.setMaterial(rebote);
        bloqueRayado(o, c, tam);
    }
}

// The floor of thorns under the float: a missed bubble bursts on it.
void construirPinchos(rt::Scene& escena, const Contenido& c) {
    auto& o = escena.createObject("Pinchos");
    o.setTag(etiquetas::kObstaculoPlayer);
    o.transform().position = c.vector3("posicion", {0, -7.1f, 0});
    const vec3 tam = c.vector3("tamano", {27.2f, 1.2f, 2.2f});
    o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = tam}).setLayer(kCapaObstaculos);
    malla(o, "Base", {0, -tam.y * 0.3f, 0}, rt::MeshDesc::roundedBox({tam.x, tam.y * 0.5f, tam.z}, 0.15f),
          superficie(c.color("base", "#6b3fa0"), 0.3f));
    const int n = c.entero("cantidad", 30, 1, 400);
    const float diam = c.real("diametro", 0.95f, 0.05f, 10.0f);
    const float alto = c.real("altura", 1.1f, 0.05f, 10.0f);
    std::vector<rt::Material> tonos;
    for (const auto& t : c.textos("colores")) {
        const Contenido uno(json{{"c", t}}, c.origen() + " colores", escena.engine().log());
        tonos.push_back(superficie(uno.color("c", "#b65cff"), 0.6f));
    }
    if (tonos.empty()) tonos.push_back(superficie("#b65cff", 0.6f));
    // Two staggered rows, so the floor reads as a thicket from any angle.
    const float paso = tam.x / static_cast<float>(n);
    const float base = -tam.y * 0.05f;
    for (int fila = 0; fila < 2; ++fila)
        for (int i = 0; i < n - fila; ++i) {
            const float x =
                -tam.x * 0.5f + paso * (static_cast<float>(i) + 0.5f + 0.5f * static_cast<float>(fila));
            const float z = fila == 0 ? tam.z * 0.22f : -tam.z * 0.22f;
            const float h = alto * (fila == 0 ? 1.0f : 0.85f);
            malla(o, "Pincho" + std::to_string(fila * n + i + 1), {x, base + h * 0.5f, z},
                  rt::MeshDesc::cone(diam, h), tonos[static_cast<std::size_t>(i + fila) % tonos.size()]);
        }
}

// The float: a swim ring lying flat. Its object turns about its own y as it slides; the ring rolls
// on the rolling part, whose own z is laid along the float's -y, so both turns spin the ring in
// place and its bands show the motion.
rt::SceneObject& construirFlotador(rt::Scene& escena, const Contenido& c) {
    auto& f = escena.createObject("Flotador");
    f.transform().position = c.vector3("posicion", {0, -4.6f, 0});
    auto& col = f.addComponent<rt::BoxCollider>(
        rt::BoxColliderDef{.size = c.vector3("colisionador", {3.3f, 0.9f, 3.3f})});
    col.setLayer(kCapaParedes);
    col.setMaterial(materialRebote(c.parte("material")));
    f.addComponent<ControladorPlayerJuego3>();

    auto& aro = f.addChild("Aro");
    aro.transform().rotation = glm::angleAxis(glm::half_pi<float>(), vec3(1, 0, 0));
    aro.addComponent<ControladorRotacionMovimiento>();
    auto& piezas = aro.addChild("Piezas");
    piezas.transform().rotation = glm::angleAxis(-glm::half_pi<float>(), vec3(1, 0, 0));
    const float diam = c.real("diametro", 3.4f, 0.5f, 20.0f);
    const float tubo = std::min(c.real("grosor", 0.48f, 0.05f, 5.0f), diam * 0.25f);
    const float brillo = c.real("brillo", 0.7f, 0.0f, 1.0f);
    malla(piezas, "Anillo", {0, 0, 0}, rt::MeshDesc::torus(diam, tubo),
          superficie(c.color("color", "#ffffff"), brillo));
    const int bandas = c.entero("bandas", 4, 0, 32);
    const float radio = diam * 0.5f - tubo;
    const float ancho = c.real("anchoBanda", 0.6f, 0.05f, 5.0f);
    const rt::Material banda = superficie(c.color("colorBandas", "#ff5c5c"), brillo);
    for (int i = 0; i < bandas; ++i) {
        const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(bandas);
        const vec3 tangente{-std::sin(a), 0.0f, std::cos(a)};
        auto& b = malla(piezas, "Banda" + std::to_string(i + 1), vec3(std::cos(a), 0.0f, std::sin(a)) * radio,
                        rt::MeshDesc::cylinder(tubo * 2.12f, ancho), banda);
        b.transform().rotation = glm::quat(vec3(0, 1, 0), tangente);
    }
    return f;
}

// The ball is the bubble: it rests on the float, kinematic and a child of it, until the launch.
void construirBola(rt::Scene& escena, const Contenido& c, rt::SceneObject& flotador, float inclinacion) {
    auto& bola = escena.createObject("Bola", &flotador);
    bola.setTag(etiquetas::kPlayer);
    bola.transform().position = c.vector3("reposo", {0, 1.0f, 0});
    auto& col = bola.addComponent<rt::SphereCollider>(
        rt::SphereColliderDef{.radius = c.real("radio", 0.5f, 0.05f, 5.0f)});
    col.setLayer(kCapaBola);
    col.setMaterial(materialRebote(c.parte("material")));
    // It stays on the play plane and never spins: only its direction changes. At top speed it moves
    // its own size every step, so it is swept, or it would tunnel through the float or a wall.
    bola.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.mass = 1.0f,
                                                      .drag = 0.0f,
                                                      .angularDrag = 0.0f,
                                                      .useGravity = false,
                                                      .isKinematic = true,
                                                      .freezePosition = {false, false, true},
                                                      .freezeRotation = {true, true, true},
                                                      .continuousCollision = true});
    auto& ball = bola.addComponent<ControladorBall>();
    ball.velocidadInicial = c.vector3("velocidadInicial", {5.0f, 8.66f, 0.0f});
    ball.velocidad = c.real("velocidad", 10.0f, 0.1f, ControladorBall::kVelocidadMaxima);
    ball.aumentarVelocidad = c.real("aumentarVelocidad", 0.5f, 0.0f, 10.0f);

    const Contenido b = c.parte("burbuja");
    auto& burbuja = bola.addChild("Burbuja");
    const float diam = b.real("diametro", 1.15f, 0.1f, 10.0f);
    malla(burbuja, "Resplandor", {0, 0, 0}, rt::MeshDesc::sphere(diam * 1.4f),
          brillante(b.color("resplandor", "#bff4ff"), b.real("alfaResplandor", 0.25f, 0.0f, 1.0f)));
    malla(burbuja, "Pompa", {0, 0, 0}, rt::MeshDesc::sphere(diam),
          superficie(b.color("color", "#8fe6ff"), 0.95f, b.real("alfa", 0.5f, 0.05f, 1.0f)));
    // The outline faces the camera, so the bubble keeps a clear edge against the sky.
    auto& borde =
        malla(burbuja, "Borde", {0, 0, 0},
              rt::MeshDesc::torus(diam, std::min(b.real("grosorBorde", 0.05f, 0.005f, 1.0f), diam * 0.25f)),
              brillante(b.color("borde", "#2f8cff")));
    borde.transform().rotation = glm::angleAxis(glm::half_pi<float>() - inclinacion, vec3(1, 0, 0));
    auto& reflejo = malla(burbuja, "Reflejo", vec3(-0.2f, 0.22f, 0.42f) * diam, rt::MeshDesc::sphere(1.0f),
                          brillante(b.color("brillo", "#ffffff"), 0.85f));
    reflejo.transform().scale = vec3(0.26f, 0.16f, 0.08f) * diam;
    reflejo.transform().rotation = glm::angleAxis(glm::radians(35.0f), vec3(0, 0, 1));
    efecto(burbuja, "Estela", {0, 0, 0}, c.parte("estela"),
           rt::ParticleEffectDef{.rate = 20.0f,
                                 .lifetime = 0.6f,
                                 .speed = 0.3f,
                                 .spread = 180.0f,
                                 .radius = 0.35f,
                                 .startSize = 0.3f,
                                 .playOnStart = true},
           "suave", false);
    ball.burbuja = &burbuja;

    // The burst: droplets, a flash and a few stars, fired the first time it shows (once a game).
    const Contenido e = c.parte("explosion");
    auto& explosion = bola.addChild("ExplosionBurbuja");
    efecto(explosion, "Destello", {0, 0, 0}, e.parte("destello"),
           rt::ParticleEffectDef{.rate = 0.0f,
                                 .burst = 1,
                                 .lifetime = 0.4f,
                                 .speed = 0.0f,
                                 .startSize = 2.5f,
                                 .endSize = 4.5f,
                                 .playOnStart = true},
           "suave", false);
    efecto(explosion, "Gotas", {0, 0, 0}, e.parte("gotas"),
           rt::ParticleEffectDef{.rate = 0.0f,
                                 .burst = 36,
                                 .lifetime = 0.7f,
                                 .speed = 6.0f,
                                 .spread = 180.0f,
                                 .gravity = {0.0f, -9.0f, 0.0f},
                                 .startSize = 0.4f,
                                 .playOnStart = true},
           "circulo", false);
    efecto(explosion, "Estrellas", {0, 0, 0}, e.parte("estrellas"),
           rt::ParticleEffectDef{.rate = 0.0f,
                                 .burst = 10,
                                 .lifetime = 0.6f,
                                 .speed = 3.5f,
                                 .spread = 180.0f,
                                 .startSize = 0.6f,
                                 .playOnStart = true},
           "estrella", false);
    explosion.setActive(false);
    ball.explosionBurbuja = &explosion;
}

// The spots: rows of columns around the spawner, every other row shifted sideways.
std::vector<vec3> lugaresGlobos(const Contenido& c) {
    const int filas = c.entero("filas", 5, 1, 40);
    const int columnas = c.entero("columnas", 6, 1, 40);
    const vec2 paso = c.vector2("paso", {4.2f, 1.3f});
    const float desfase = c.real("desfase", 1.05f, -20.0f, 20.0f);
    std::vector<vec3> out;
    for (int f = 0; f < filas; ++f)
        for (int k = 0; k < columnas; ++k) {
            const float x = (static_cast<float>(k) - static_cast<float>(columnas - 1) * 0.5f) * paso.x +
                            (f % 2 ? desfase : -desfase) * 0.5f;
            const float y = (static_cast<float>(f) - static_cast<float>(filas - 1) * 0.5f) * paso.y;
            out.push_back({x, y, 0.0f});
        }
    return out;
}

// One shared puff of confetti and pop, fired where a balloon goes back to its pool. Made before the
// spawner (see ConfetiGlobo).
struct Confeti {
    rt::ParticleEffect* efecto = nullptr;
    rt::AudioSource* sonido = nullptr;
};

Confeti confeti(rt::Scene& escena, const Contenido& c, const rt::ClipRef& pop) {
    auto& raiz = escena.createObject("ConfetiGlobos");
    auto& o = efecto(raiz, "Confeti", {0, 0, 0}, c,
                     rt::ParticleEffectDef{.rate = 0.0f,
                                           .burst = 18,
                                           .lifetime = 0.6f,
                                           .speed = 4.5f,
                                           .spread = 180.0f,
                                           .gravity = {0.0f, -6.0f, 0.0f},
                                           .startSize = 0.45f,
                                           .maxParticles = 400},
                     "estrella", false);
    auto& sonido = o.addComponent<rt::AudioSource>();
    sonido.clip = pop;
    sonido.group = "sfx";
    sonido.volume = c.real("volumen", 0.6f, 0.0f, 1.0f);
    return {o.getComponent<rt::ParticleEffect>(), &sonido};
}

rt::SceneObject& plantillaGlobo(rt::Scene& escena, const Contenido& c, const Confeti& enlaces) {
    auto& globo = escena.createObject("Globo");
    globo.setTag(etiquetas::kPuntaje);
    const float radio = c.real("radio", 0.5f, 0.05f, 5.0f);
    auto& solido = globo.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = radio});
    solido.setLayer(kCapaGlobos);
    solido.setMaterial(materialRebote(c.parte("material")));
    auto& zona = globo.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = radio});
    zona.setTrigger(true);
    zona.setLayer(kCapaZonaGlobos);
    auto& g = globo.addComponent<ControladorGlobos>();
    auto& pop = globo.addComponent<ConfetiGlobo>();
    pop.confeti = enlaces.efecto;
    pop.sonido = enlaces.sonido;

    const vec3 cuerpo = c.vector3("cuerpo", {1.0f, 1.16f, 1.0f});
    // The body is tinted by the balloon's controller each time it shows.
    g.globo = &malla(globo, "Cuerpo", {0, (cuerpo.y - 2.0f * radio) * 0.5f, 0},
                     rt::MeshDesc::ellipsoid(cuerpo, -0.12f),
                     superficie(g.colores[0], c.real("brillo", 0.75f, 0.0f, 1.0f)));
    const Contenido r = c.parte("reflejo");
    auto& reflejo = malla(globo, "Reflejo", vec3(-0.2f, 0.3f, 0.38f) * cuerpo, rt::MeshDesc::sphere(1.0f),
                          brillante(r.color("color", "#ffffff"), r.real("alfa", 0.7f, 0.0f, 1.0f)));
    reflejo.transform().scale = vec3(0.2f, 0.3f, 0.08f) * cuerpo.x;
    reflejo.transform().rotation = glm::angleAxis(glm::radians(25.0f), vec3(0, 0, 1));
    const float fondo = -radio - 0.02f;
    auto& nudo = malla(globo, "Nudo", {0, fondo, 0}, rt::MeshDesc::cone(0.22f, 0.16f),
                       superficie(c.color("nudo", "#ffffff"), 0.4f));
    nudo.transform().rotation = glm::angleAxis(glm::pi<float>(), vec3(0, 0, 1));
    const Contenido cu = c.parte("cuerda");
    const float largo = cu.real("largo", 0.55f, 0.0f, 5.0f);
    if (largo > 0.0f)
        malla(globo, "Cuerda", {0, fondo - 0.08f - largo * 0.5f, 0}, rt::MeshDesc::cylinder(0.045f, largo),
              superficie(cu.color("color", "#fff8e8"), 0.2f));
    globo.setActive(false);
    return globo;
}

void construirGlobos(rt::Scene& escena, const Contenido& c, const rt::ClipRef& pop) {
    const Confeti enlaces = confeti(escena, c.parte("confeti"), pop);
    auto& plantilla = plantillaGlobo(escena, c, enlaces);
    auto& gen = escena.createObject("ControladorGeneradorGlobos");
    gen.transform().position = c.vector3("posicion", {0, 3.2f, 0});
    auto& g = gen.addComponent<ControladorGeneradorGlobos>();
    g.plantillaGlobos = &plantilla;
    g.posicionGlobos = lugaresGlobos(c.parte("rejilla"));
}

// The collectible appears at the marker nearest its spawner and sweeps sideways there; the ball
// picks it up, and balloons it sweeps through are taken away.
void construirMarcadorZibucito(rt::Scene& escena, const PartesMinijuego& partes, const Contenido& zib) {
    auto& marcador = escena.createObject("PuntoZibucito");
    // The same tag, and the same default, as the collectible spawner looks for.
    marcador.setTag(zib.texto("seleccionEtiqueta", etiquetas::kPuntaje));
    marcador.transform().position = zib.vector3("marcador", {0, -0.9f, 0});
    if (!partes.zibucito) return;
    rt::SceneObject& z = *partes.zibucito;
    piezas::adornarZibucito(z, zib, kCapaZibucito, piezas::brilloDorado());
}

}  // namespace

void construirEscenaJuego3(rt::Scene& escena) {
    auto& engine = escena.engine();
    capas(engine);
    const Contenido juego = contenidoJuego3(engine);
    const Contenido zib = juego.parte("zibucito");
    PartesMinijuego partes =
        construirMinijuego(escena, kMapa, juego.niveles("nivelesPuntaje", kNivelesPorDefecto),
                           "tituloJuego_3", "tutorial_3", zib);

    const Contenido camara = juego.parte("camara");
    construirCamara(escena, camara);
    juego3::construirFiesta(escena, juego);

    const Clips clips = clipsJuego3(engine);
    auto& sonido = escena.createObject("ControladorSonidoJuego3").addComponent<ControladorSonidoJuego3>();
    sonido.clipMusica1 = clips.musica;
    sonido.clipSfxRebotar = clips.rebotar;
    sonido.clipSfxImpacto = clips.impacto;
    sonido.clipVocesImpacto = clips.voces;

    construirParedes(escena, juego);
    construirPinchos(escena, juego.parte("pinchos"));
    auto& flotador = construirFlotador(escena, juego.parte("flotador"));
    construirBola(escena, juego.parte("bola"), flotador, inclinacionCamara(camara));
    construirGlobos(escena, juego.parte("globos"), clips.globo);
    construirMarcadorZibucito(escena, partes, zib);
}

void registrarEscenaJuego3(rt::Engine& engine) {
    engine.registerScene(kEscenaJuego3, construirEscenaJuego3);
}

}  // namespace zibu
