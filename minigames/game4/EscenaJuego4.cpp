/*
 * Builds the whole scene of minigame 4 from juego4.json, with a default in the code for each value
 * it reads here. construirEscenaJuego4() sets the collision layers, lays down the common minigame
 * parts and the planet, then adds sound, rover, gauge, boost pads, missile base, fuel cells and
 * collectible. The helpers pass their results along: the planet pulls the rover, the rover feeds
 * the gauge and carries the collectible's spawner, and the base's position keeps cells and markers
 * away from it. Behaviour lives in the components; here they are only created, configured and
 * linked.
 */
#include "minigames/game4/EscenaJuego4.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorCameraShake.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "minigames/common/PiezasEscena.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/ControladorCanonLanzamisiles.hpp"
#include "minigames/game4/ControladorCombustible.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/ControladorMisilEnemigo.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "minigames/game4/ControladorRuedas.hpp"
#include "minigames/game4/ControladorSonidoJuego4.hpp"
#include "minigames/game4/EfectoAlMostrar.hpp"
#include "minigames/game4/EncuadrePersecucion.hpp"
#include "minigames/game4/GirosJuego4.hpp"
#include "minigames/game4/PlanetaJuego4.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ConstructorUI.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;
using nlohmann::json;
using piezas::brillante;
using piezas::colorRgb;
using piezas::efecto;
using piezas::malla;
using piezas::superficie;
using namespace juego4;

constexpr int kMapa = 4;
// Used when the content gives no nivelesPuntaje.
constexpr ControladorMenuJuego::Niveles kNivelesPorDefecto{2, 4, 6, 9, 12, 16};
constexpr vec3 kArriba{0.0f, 1.0f, 0.0f};

// The rover's solid body meets nothing but the ground. Pads, cells, missiles, obstacles and the
// collectible meet its sensor instead, so they are noticed without pushing the rover. A new kind
// of object needs its pair here before it can touch anything.
const std::vector<std::pair<int, int>> kSeEncuentran = {
    {kCapaRover, kCapaSuelo},     {kCapaSensor, kCapaObstaculos}, {kCapaSensor, kCapaBaterias},
    {kCapaSensor, kCapaImpulsos}, {kCapaSensor, kCapaMisiles},    {kCapaSensor, kCapaZibucito},
    {kCapaMisiles, kCapaSuelo},   {kCapaMisiles, kCapaLimites},
};

// The whole matrix of these layers, set again by every load: the physics world outlives the scene.
void capas(rt::Engine& engine) {
    engine.subsystem<rt::Physics>().meetOnly(kCapaRover, kCapaZibucito, kSeEncuentran);
}

// The clips of minigame 4 in content/sonidos_juegos.json.
struct Clips {
    rt::ClipRef musica, motor, impulso, apagar, explosion;
};

Clips clipsJuego4(rt::Engine& engine) {
    const Contenido c = Contenido::cargar(engine, "sonidos_juegos.json").parte("juego4");
    // The braces fill Clips in the order its fields are declared, so the two lists must stay in
    // step.
    return {c.clip("clipMusica1"), c.clip("clipSfxMotor"), c.clip("clipSfxBust"), c.clip("clipSFXDesactivar"),
            c.clip("clipSFXExplosion")};
}

// A model from the parts listed under `clave`, in a new child `nombre`. A broken list is logged and a
// plain ball of `respaldo` stands in for it, so the game plays on.
rt::SceneObject& modelo(rt::SceneObject& padre, const std::string& nombre, const Contenido& c,
                        const std::string& clave, const std::string& respaldo, float tamano) {
    // The child is added before its parts are tried, so the caller gets an object of the same name
    // whether the list works or not.
    auto& m = padre.addChild(nombre);
    auto& log = padre.scene().engine().log();
    if (c.tiene(clave)) {
        try {
            construirPiezas(m, c.datos().at(clave), c.origen() + " " + clave);
            return m;
        } catch (const std::exception& e) {
            log.warning(std::string(e.what()) + "; a plain shape is used");
            // Parts built before the failure are taken down first, so half a model is not left
            // showing around the ball.
            for (const auto& hijo : m.children()) {
                hijo->setActive(false);
                padre.scene().destroy(*hijo);
            }
        }
    }
    malla(m, "Forma", {0, 0, 0}, rt::MeshDesc::sphere(tamano), superficie(respaldo, 0.4f));
    return m;
}

// A burst of a flash, flames, smoke and stars, as the content gives them.
void estallido(rt::SceneObject& o, const Contenido& c, bool alEncender) {
    // A rate of 0 means no steady stream, only the one burst. alEncender separates the two uses:
    // the rover's explosion is shown once and may play on start, while the missile's comes back
    // with each flight and is fired by EfectoAlMostrar.
    const rt::ParticleEffectDef base{.rate = 0.0f, .spread = 180.0f, .playOnStart = alEncender};
    auto def = [&](int rafaga, float vida, float velocidad, float tam) {
        // Each layer starts from a copy of the base, so the four differ only in count, lifetime,
        // speed and size. By default the flash is a single still particle, and the smoke lives
        // twice as long as the fire: 1.4 s against 0.7 s.
        rt::ParticleEffectDef d = base;
        d.burst = rafaga;
        d.lifetime = vida;
        d.speed = velocidad;
        d.startSize = tam;
        return d;
    };
    efecto(o, "Destello", {0, 0, 0}, c.parte("destello"), def(1, 0.4f, 0.0f, 3.0f), "suave", true);
    efecto(o, "Fuego", {0, 0, 0}, c.parte("fuego"), def(30, 0.7f, 4.0f, 0.7f), "suave", true);
    efecto(o, "Humo", {0, 0, 0}, c.parte("humo"), def(10, 1.4f, 1.0f, 0.8f), "suave", false);
    // Stars are optional: content without that section gets a burst without them.
    if (c.tiene("estrellas"))
        efecto(o, "Estrellas", {0, 0, 0}, c.parte("estrellas"), def(10, 0.8f, 3.0f, 0.5f), "estrella", true);
}

// The rig stands behind and above the rover, looking ahead and down at the ground it drives to, and
// higher and farther ahead on tall screens (see EncuadrePersecucion). The shake moves the object
// between the rig and the camera, so that the rover's sideways lean of the camera and the shake never
// write the same position. The light rides on the rig: wherever the rover is on its planet, the
// ground it drives on faces the light.
rt::Camera& construirCamara(rt::SceneObject& rover, const Contenido& c, const Contenido& luz) {
    // As a child of the rover the rig inherits its position and tilt, so the view follows it round
    // the planet with no code of its own.
    auto& rig = rover.addChild("CamaraRig");
    auto& encuadre = rig.addComponent<EncuadrePersecucion>();
    // The component's own values serve as defaults, so a key left out of the content keeps what
    // the class declares.
    encuadre.detras = c.vector3("detras", encuadre.detras);
    encuadre.mirada = c.vector3("mirada", encuadre.mirada);
    encuadre.detrasAlto = c.vector3("detrasAlto", encuadre.detrasAlto);
    encuadre.miradaAlto = c.vector3("miradaAlto", encuadre.miradaAlto);
    const vec2 aspectos = c.vector2("aspectos", {encuadre.aspectoAncho, encuadre.aspectoAlto});
    // The pair may be given in either order: the larger ratio becomes the wide one. encuadrar()
    // does not blend at all unless the wide one is the larger.
    encuadre.aspectoAncho = std::max(aspectos.x, aspectos.y);
    encuadre.aspectoAlto = std::min(aspectos.x, aspectos.y);
    encuadre.ancho = c.real("ancho", 11.5f, 1.0f, 200.0f);
    encuadre.escalaAlto = c.real("escalaAlto", encuadre.escalaAlto, 0.05f, 1.0f);
    auto& temblor = rig.addChild("Temblor");
    temblor.addComponent<ControladorCameraShake>();
    auto& cam = temblor.addChild("Main Camera");
    cam.setTag(rt::Camera::kMainCameraTag);
    // ControladorPlayerJuego4 eases the view towards kFovNormal in every frame without a boost, so
    // another campoVision here sets only the opening view.
    auto& camara = cam.addComponent<rt::Camera>(rt::CameraDef{
        .fieldOfView = c.real("campoVision", ControladorPlayerJuego4::kFovNormal, 10.0f, 120.0f),
        .nearClip = c.real("cercania", 0.2f, 0.01f, 5.0f),
        .farClip = c.real("lejania", 700.0f, 50.0f, 5000.0f),
        .isMain = true});

    auto& sol = rig.addChild("Luz");
    vec3 dir = luz.vector3("direccion", {-0.45f, 0.75f, 0.5f});
    // A zero or unreadably short direction cannot be normalised, so the default takes its place.
    if (!(glm::length(dir) > 1e-4f)) dir = {-0.45f, 0.75f, 0.5f};
    dir = glm::normalize(dir);
    // dir points from the ground towards the light and the light looks the opposite way. When it
    // is almost vertical the usual up axis would be parallel to the view and give no valid
    // rotation, so z is used as up.
    sol.transform().rotation = glm::quatLookAt(-dir, std::fabs(dir.y) > 0.99f ? vec3(0, 0, 1) : kArriba);
    rt::LightDef def;
    def.color = colorRgb(luz.color("color", "#fff4e8"));
    def.intensity = luz.real("intensidad", 1.15f, 0.0f, 4.0f);
    def.shadows = false;
    sol.addComponent<rt::Light>(def);
    return camara;
}

// A wheel: a tyre with a hub and two crossed spokes, which show it rolling.
void construirRuedas(rt::SceneObject& rover, const Contenido& c) {
    const float diam = c.real("diametro", 0.56f, 0.05f, 5.0f);
    const float ancho = c.real("ancho", 0.24f, 0.02f, 5.0f);
    const rt::Material goma = superficie(c.color("color", "#3d3355"), 0.2f);
    const rt::Material llanta = superficie(c.color("llanta", "#ffd23f"), 0.6f);
    const rt::Material radios = superficie(c.color("radios", "#ff8c42"), 0.4f);
    // The cylinders' axis is turned by a quarter about z onto x, the axis that ControladorRuedas
    // rolls about. The spokes need no such turn, as their boxes already have the wheel's width
    // along x.
    const glm::quat deLado = glm::angleAxis(glm::half_pi<float>(), vec3(0, 0, 1));
    const json defecto =
        json::array({{0.6, 0.03, 0.56}, {-0.6, 0.03, 0.56}, {0.6, 0.03, -0.56}, {-0.6, 0.03, -0.56}});
    // Only the outer list is checked below; each place in it is read, with its own default, inside
    // the loop.
    json lugares = c.tiene("lugares") ? c.datos().at("lugares") : defecto;
    auto& log = rover.scene().engine().log();
    if (!lugares.is_array()) {
        log.warning(c.origen() + ": 'lugares' must be a list; four wheels at the corners are used");
        lugares = defecto;
    }
    int i = 0;
    for (const auto& l : lugares) {
        // The bare place is wrapped in an object under "p" so that it goes through the same
        // checked reading as other content. The text names it by its index from 0, while the wheel
        // made from it is numbered from 1.
        const Contenido lugar(json{{"p", l}}, c.origen() + " lugares " + std::to_string(i), log);
        auto& rueda = rover.addChild("Rueda" + std::to_string(++i));
        rueda.transform().position = lugar.vector3("p", {0, 0, 0});
        rueda.addComponent<ControladorRuedas>();
        malla(rueda, "Neumatico", {0, 0, 0}, rt::MeshDesc::cylinder(diam, ancho), goma).transform().rotation =
            deLado;
        // Hub and spokes are each a little wider than what they lie in, so they stand out at the
        // sides instead of flickering in the same plane: for a tyre of 0.24 the hub is about 0.26
        // and the spokes 0.27.
        malla(rueda, "Llanta", {0, 0, 0}, rt::MeshDesc::cylinder(diam * 0.55f, ancho * 1.08f), llanta)
            .transform()
            .rotation = deLado;
        malla(rueda, "RadioV", {0, 0, 0}, rt::MeshDesc::box({ancho * 1.14f, diam * 0.78f, diam * 0.13f}),
              radios);
        malla(rueda, "RadioH", {0, 0, 0}, rt::MeshDesc::box({ancho * 1.14f, diam * 0.13f, diam * 0.78f}),
              radios);
    }
}

// The rotation that stands a rover at `pos` upright on the planet, heading along `rumbo` as far as
// the ground allows.
glm::quat orientacionInicial(vec3 pos, vec3 centro, vec3 rumbo) {
    // Up is the direction from the planet's centre to the rover; a rover placed at the centre has
    // none and takes the world's.
    vec3 arriba = pos - centro;
    if (!(glm::length(arriba) > 1e-4f)) arriba = kArriba;
    arriba = glm::normalize(arriba);
    // Takes out of rumbo the part that points along up, leaving the heading that lies in the
    // ground plane. With the defaults and a planet at the origin, rumbo is already almost tangent
    // and barely changes.
    vec3 adelante = rumbo - arriba * glm::dot(rumbo, arriba);
    // A rumbo that points straight up or down leaves nothing to head along, so a tangent is made
    // with a cross product, using an axis that is not close to up.
    if (!(glm::length(adelante) > 1e-4f))
        adelante = glm::cross(arriba, std::fabs(arriba.x) < 0.9f ? vec3(1, 0, 0) : vec3(0, 0, 1));
    return mirando(glm::normalize(adelante), arriba);
}

rt::SceneObject& construirRover(rt::Scene& escena, const Contenido& juego, rt::SceneObject& planeta) {
    const Contenido c = juego.parte("rover");
    auto& rover = escena.createObject("Player");
    rover.setTag(etiquetas::kPlayer);
    const vec3 pos = c.vector3("posicion", {4.353f, 0.0f, 9.335f});
    rover.transform().position = pos;
    rover.transform().rotation =
        orientacionInicial(pos, planeta.worldPosition(), c.vector3("rumbo", {0.906f, 0.0f, -0.423f}));
    // The body's shape comes first: it is the first solid collider of its object.
    rover
        .addComponent<rt::BoxCollider>(
            rt::BoxColliderDef{.size = c.vector3("colisionador", {1.2f, 0.5f, 1.8f})})
        .setLayer(kCapaRover);
    // The sensor is larger than the body on each axis by default, 1.4 x 0.8 x 2.0 against 1.2 x
    // 0.5 x 1.8, so it reaches things before the solid shape would.
    auto& sensor = rover.addComponent<rt::BoxCollider>(
        rt::BoxColliderDef{.size = c.vector3("sensor", {1.4f, 0.8f, 2.0f})});
    sensor.setTrigger(true);
    sensor.setLayer(kCapaSensor);
    rover.addComponent<rt::Rigidbody>(
        rt::RigidbodyDef{.mass = c.real("masa", 1.0f, 0.01f, 100.0f),
                         .drag = c.real("freno", 3.0f, 0.0f, 40.0f),
                         .angularDrag = c.real("frenoGiro", 1.0f, 0.0f, 40.0f)});
    auto& p = rover.addComponent<ControladorPlayerJuego4>();
    p.planeta = &planeta;
    // Has to be in place before the controller's start(), which copies it to impulsoInicial as the
    // value boosts work from and go back to.
    p.impulso = c.real("impulso", ControladorPlayerJuego4::kImpulso, 0.0f, 10000.0f);

    modelo(rover, "Modelo", c, "modelo", "#ff8c42", 1.2f);
    const Contenido conductor = c.parte("conductor");
    auto& zibu = rover.addChild("Conductor");
    zibu.transform().position = conductor.vector3("posicion", {0.0f, 0.14f, -0.13f});
    zibu.transform().scale = vec3(conductor.real("escala", 0.3f, 0.01f, 5.0f));
    construirModeloZibu(zibu, PielZibu{materialDe("#8ed1fc"), materialDe("#e9f6ff")});
    construirRuedas(rover, c.parte("ruedas"));

    const Contenido fuego = c.parte("propulsion");
    // The flame streams backwards along the rover's -z. The controller calls play() when a boost
    // begins and stop() when it ends or the tank runs empty.
    auto& llama = efecto(rover, "Propulsion", fuego.vector3("posicion", {0.0f, 0.22f, -1.08f}), fuego,
                         rt::ParticleEffectDef{.rate = 70.0f,
                                               .lifetime = 0.35f,
                                               .speed = 4.5f,
                                               .direction = {0, 0, -1},
                                               .spread = 10.0f,
                                               .startSize = 0.5f},
                         "suave", true);
    p.particulaPropulsion = llama.getComponent<rt::ParticleEffect>();

    auto& explosion = rover.addChild("ExplosionRover");
    estallido(explosion, c.parte("explosion"), true);
    // Kept hidden until a crash; onTriggerEnter() shows it, and its effects are set to play on
    // start.
    explosion.setActive(false);
    p.exploradorExplosion = &explosion;

    p.camara = &construirCamara(rover, juego.parte("camara"), juego.parte("luz"));
    return rover;
}

// The fuel gauge at the top left of the play screen: it shows with the score and hides at the loss.
void construirBarra(rt::Scene& escena, const PartesMinijuego& partes, ControladorPlayerJuego4& rover,
                    const Contenido& c) {
    // The play screen is found by name, so renaming it in the common interface loses the gauge.
    // Without it the rover's two gauge pointers stay null, which its controller checks for, and
    // the game runs without a gauge.
    rt::SceneObject* enJuego = partes.canvas ? partes.canvas->findDescendant("interfazJuegos") : nullptr;
    if (!enJuego) {
        escena.engine().log().error("Juego 4: no play screen for the fuel gauge");
        return;
    }
    ConstructorUI ui(escena, textosJuegos(escena.engine(), {"etiquetaCombustible"}));
    const vec2 tam = c.vector2("tamano", {560, 96});
    auto& barra =
        ui.panel(*enJuego, "BarraEnergia", ConstructorUI::en({0, 1}, c.vector2("posicion", {330, -92}), tam));
    // A tall window has no room beside the score at the top: the gauge goes below it.
    ConstructorUI::vertical(barra, c.vector2("desplazamientoVertical", {0, -140}));
    const vec3 fondo = colorRgb(c.color("fondo", "#2a1f5c"));
    // Drawn, but never in the way of a finger steering from that corner.
    ui.imagen(barra, "FondoBarra", ConstructorUI::lleno(),
              vec4(fondo, c.real("alfaFondo", 0.55f, 0.0f, 1.0f)), "boton")
        .raycastTarget = false;
    const vec3 texto = colorRgb(c.color("colorTexto", "#ffffff"));
    // Label and bar are laid out as shares of the gauge's size, so another tamano resizes both: at
    // 560 wide the label gets about 202 and the bar about 314.
    ui.rotulo(barra, "etiquetaCombustible",
              ConstructorUI::en({0, 0.5f}, {tam.x * 0.2f, 0}, {tam.x * 0.36f, tam.y}), "etiquetaCombustible",
              c.real("tamanoTexto", 34.0f, 8.0f, 120.0f), vec4(texto, 1.0f));
    auto& relleno =
        ui.barra(barra, "barraEnergia",
                 ConstructorUI::en({1, 0.5f}, {-tam.x * 0.31f, 0}, {tam.x * 0.56f, tam.y * 0.42f}),
                 vec4(colorRgb(c.color("color", "#8dff5a")), 1.0f));
    // The bar's track is a separate image above the fill, and it too has to let the steering
    // finger through.
    if (auto* pista = relleno.gameObject().parent()->getComponent<rt::Image>()) pista->raycastTarget = false;
    // Filled from the rover's present value, 15 of 20 or three quarters, so the gauge does not
    // have to climb from empty when play begins.
    relleno.setFill(rover.energiaActual / static_cast<float>(ControladorPlayerJuego4::kEnergiaMaxima));
    // The controller hides the first on a loss and fills the second each frame.
    rover.barraEnergiaObjeto = &barra;
    rover.barraEnergia = &relleno;
}

// Boost pads on the equator: a glowing disc with a spinning gem over it.
void construirImpulsos(rt::Scene& escena, const Contenido& c, float radio) {
    const float altura = c.real("altura", 10.5f, 0.0f, 500.0f);
    const vec3 tam = c.vector3("tamano", {0.8f, 0.8f, 0.8f});
    const Contenido pad = c.parte("pad"), flecha = c.parte("flecha"), gema = c.parte("gema");
    const float diam = pad.real("diametro", 1.9f, 0.1f, 20.0f);
    rt::Material disco = superficie(pad.color("color", "#ffd23f"), 0.5f);
    disco.emission = vec3(disco.color) * 0.35f;
    const rt::Material borde = superficie(pad.color("borde", "#ff8a3d"), 0.5f);
    rt::Material punta = superficie(flecha.color("color", "#ff5c8a"), 0.4f);
    punta.emission = vec3(punta.color) * 0.25f;
    const vec2 tamFlecha = flecha.vector2("tamano", {0.5f, 0.5f});
    rt::Material brillo = superficie(gema.color("color", "#ffb13d"), 0.9f);
    brillo.emission = vec3(brillo.color) * 0.4f;
    const float diamGema = gema.real("diametro", 0.55f, 0.05f, 5.0f);
    // The pad object hangs at altura, where its trigger is, and its drawing is brought down to the
    // ground with this offset. With a radius of 10 and a height of 10.5 it is -0.5, so the disc
    // sits at -0.47, just above the surface.
    const float suelo = radio - altura;  // the ground, in the pad's own space
    std::vector<float> longitudes;
    // The default places the three pads about 120 degrees apart.
    const json lista = c.tiene("longitudes") ? c.datos().at("longitudes") : json::array({28.6, 149.0, 269.3});
    // Something other than a list counts as empty: the scene then has no pads, but it still loads.
    for (std::size_t i = 0; i < (lista.is_array() ? lista.size() : 0); ++i) {
        const Contenido uno(json{{"l", lista[i]}}, c.origen() + " longitudes", escena.engine().log());
        longitudes.push_back(uno.real("l", 0.0f, -360.0f, 360.0f));
    }
    for (std::size_t i = 0; i < longitudes.size(); ++i) {
        auto& o = escena.createObject("Impulso" + std::to_string(i + 1));
        o.setTag(etiquetas::kHabilidadPlayer);
        // Latitude 0 puts each pad on the equator, at the longitude read above.
        posar(o, direccion(0.0f, longitudes[i]), altura);
        // With the defaults the box spans heights from 10.1 to 10.9 over the planet's centre, the
        // band a rover on ground of radius 10 drives through.
        auto& col = o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = tam});
        col.setTrigger(true);
        col.setLayer(kCapaImpulsos);
        malla(o, "Pad", {0, suelo + 0.03f, 0}, rt::MeshDesc::cylinder(diam, 0.06f), disco);
        malla(o, "Borde", {0, suelo + 0.05f, 0}, rt::MeshDesc::torus(diam * 1.05f, diam * 0.05f), borde);
        // Two flat arrowheads on the disc, one after the other.
        for (int k = 0; k < 2; ++k) {
            // The two sit symmetrically about the centre: for a length of 0.5 they are at -0.225
            // and +0.225 along z, so they overlap slightly.
            auto& f = malla(o, "Flecha" + std::to_string(k + 1),
                            {0, suelo + 0.08f, (static_cast<float>(k) - 0.5f) * tamFlecha.y * 0.9f},
                            rt::MeshDesc::cone(tamFlecha.x, tamFlecha.y), punta);
            // A quarter turn about x lays the upright cone down to point along +z. The scale
            // applies before that turn, so squeezing the cone's own z makes it thin in height and
            // not in length.
            f.transform().rotation = glm::angleAxis(glm::half_pi<float>(), vec3(1, 0, 0));
            f.transform().scale = {1.0f, 1.0f, 0.12f};
        }
        // The gem gets an object of its own because it spins; the disc and the arrows below stay
        // still.
        auto& g = o.addChild("Gema");
        g.transform().position = {0, suelo + gema.real("altura", 0.75f, 0.0f, 10.0f), 0};
        auto& giro = g.addComponent<GiroAutomatico>();
        giro.rotacionVelocidad = gema.real("giro", 120.0f, -2000.0f, 2000.0f);
        giro.giroY = true;
        // Each cone is 0.6 of the diameter high and shifted by half of that, so the two meet at
        // their bases in the middle; the lower one is turned over by half a turn.
        malla(g, "Arriba", {0, diamGema * 0.3f, 0}, rt::MeshDesc::cone(diamGema, diamGema * 0.6f), brillo);
        malla(g, "Abajo", {0, -diamGema * 0.3f, 0}, rt::MeshDesc::cone(diamGema, diamGema * 0.6f), brillo)
            .transform()
            .rotation = glm::angleAxis(glm::pi<float>(), vec3(1, 0, 0));
        efecto(o, "Chispas", {0, suelo + 0.1f, 0}, c.parte("chispas"),
               rt::ParticleEffectDef{.rate = 8.0f,
                                     .lifetime = 0.9f,
                                     .speed = 0.8f,
                                     .spread = 20.0f,
                                     .radius = 0.5f,
                                     .startSize = 0.3f,
                                     .playOnStart = true},
               "estrella", true);
    }
}

// The places of the cells: spread evenly over a sphere round the planet, leaving the base alone.
std::vector<vec3> lugaresBaterias(const Contenido& c, vec3 base) {
    const int n = c.entero("cantidad", 32, 1, 500);
    const float radio = c.real("radio", 10.9f, 0.5f, 500.0f);
    const float libre = c.real("distanciaBase", 3.0f, 0.0f, 100.0f);
    // A few more points than places, as those near the base are left out.
    const int puntos = n + 4;
    std::vector<vec3> out;
    for (int i = 0; i < puntos && static_cast<int>(out.size()) < n; ++i) {
        const vec3 p = espiral(i, puntos) * radio;
        // Points on the sphere of radius radio are compared with the base's real position, so this
        // is a straight distance and not one along the ground.
        if (glm::distance(p, base) > libre) out.push_back(p);
    }
    return out;
}

// Makes the one cell that the generator is given as its pattern. The tag and the layer matter
// most: the rover counts a contact by the tag, and the layer pairs it with the rover's sensor.
rt::SceneObject& plantillaBateria(rt::Scene& escena, const Contenido& c) {
    auto& celda = escena.createObject("Bateria");
    celda.setTag(etiquetas::kPuntaje);
    auto& col = celda.addComponent<rt::BoxCollider>(
        rt::BoxColliderDef{.size = c.vector3("colisionador", {0.6f, 1.0f, 0.6f})});
    col.setTrigger(true);
    col.setLayer(kCapaBaterias);
    celda.addComponent<ControladorCombustible>();
    const Contenido cuerpo = c.parte("cuerpo"), tapas = c.parte("tapas"), borne = c.parte("borne"),
                    franja = c.parte("franja"), glow = c.parte("resplandor");
    const float d = cuerpo.real("diametro", 0.5f, 0.05f, 5.0f), h = cuerpo.real("altura", 0.7f, 0.05f, 5.0f);
    rt::Material verde =
        superficie(cuerpo.color("color", "#7dff6a"), cuerpo.real("brillo", 0.7f, 0.0f, 1.0f));
    verde.emission = colorRgb(cuerpo.color("emision", "#1f5a14"));
    malla(celda, "Cuerpo", {0, 0, 0}, rt::MeshDesc::cylinder(d, h), verde);
    const float ht = tapas.real("altura", 0.1f, 0.01f, 2.0f);
    const rt::Material tapa = superficie(tapas.color("color", "#e8fff0"), 0.6f);
    // The caps are centred on the body's ends, so half of each lies inside it, and being wider
    // they hide the edge.
    malla(celda, "TapaArriba", {0, h * 0.5f, 0}, rt::MeshDesc::cylinder(d * 1.06f, ht), tapa);
    malla(celda, "TapaAbajo", {0, -h * 0.5f, 0}, rt::MeshDesc::cylinder(d * 1.06f, ht), tapa);
    const float hb = borne.real("altura", 0.12f, 0.01f, 2.0f);
    // Stacked on the upper cap: half the body, half the cap and half the terminal. With the
    // defaults that is 0.35 + 0.05 + 0.06 = 0.46.
    malla(celda, "Borne", {0, h * 0.5f + ht * 0.5f + hb * 0.5f, 0},
          rt::MeshDesc::cylinder(borne.real("diametro", 0.18f, 0.01f, 2.0f), hb),
          superficie(borne.color("color", "#ffd23f"), 0.7f));
    // Slightly wider than the body so that it shows around it, but narrower than the caps.
    malla(celda, "Franja", {0, h * 0.12f, 0},
          rt::MeshDesc::cylinder(d * 1.03f, franja.real("altura", 0.09f, 0.01f, 2.0f)),
          superficie(franja.color("color", "#2f7a3a"), 0.4f));
    malla(celda, "Resplandor", {0, 0, 0}, rt::MeshDesc::sphere(glow.real("diametro", 1.2f, 0.0f, 10.0f)),
          brillante(glow.color("color", "#b9ffad"), glow.real("alfa", 0.22f, 0.0f, 1.0f)));
    // The pattern itself stays switched off, so it is neither seen nor picked up.
    celda.setActive(false);
    return celda;
}

// The generator receives the pattern and the list of places together; both must be set before it
// starts to lay out cells.
void construirBaterias(rt::Scene& escena, const Contenido& c, vec3 base) {
    auto& plantilla = plantillaBateria(escena, c);
    auto& gen = escena.createObject("ControladorGeneradorCombustible");
    auto& g = gen.addComponent<ControladorGeneradorCombustible>();
    g.plantillaPuntaje = &plantilla;
    g.posicionBaterias = lugaresBaterias(c, base);
}

rt::SceneObject& plantillaMisil(rt::Scene& escena, const Contenido& c) {
    auto& misil = escena.createObject("Misil");
    // The rover reacts to this tag, not to the missile's component: a hit takes the same path as
    // any other obstacle and ends the game.
    misil.setTag(etiquetas::kObstaculoPlayer);
    auto& col = misil.addComponent<rt::BoxCollider>(
        rt::BoxColliderDef{.size = c.vector3("colisionador", {0.3f, 0.3f, 0.8f})});
    col.setTrigger(true);
    col.setLayer(kCapaMisiles);
    // Harmless while it leaves the muzzle: switched on after its first second of flight.
    col.setEnabled(false);
    auto& m = misil.addComponent<ControladorMisilEnemigo>();
    m.velocidad = c.real("velocidad", 6.0f, 0.1f, 100.0f);
    m.velocidadGiro = c.real("velocidadGiro", 2.0f, 0.0f, 100.0f);
    // Model and trail hang below one child, so hiding refMisil on an explosion removes both, while
    // the explosion, a sibling, can still be shown.
    auto& cuerpo = misil.addChild("CuerpoMisil");
    modelo(cuerpo, "Modelo", c, "modelo", "#f4f0ff", 0.5f);
    const Contenido estela = c.parte("estela");
    efecto(cuerpo, "Estela", estela.vector3("posicion", {0.0f, 0.0f, -0.42f}), estela,
           rt::ParticleEffectDef{.rate = 40.0f,
                                 .lifetime = 0.4f,
                                 .speed = 1.5f,
                                 .direction = {0, 0, -1},
                                 .spread = 12.0f,
                                 .startSize = 0.35f,
                                 .playOnStart = true},
           "suave", true);
    m.refMisil = &cuerpo;
    auto& explosion = misil.addChild("ExplosionMisil");
    // A missile flies many times, so its burst has to fire each time it is shown; this is why
    // estallido() is told not to play on start.
    explosion.addComponent<EfectoAlMostrar>();
    estallido(explosion, c.parte("explosion"), false);
    explosion.setActive(false);
    m.explosion = &explosion;
    // Switched off as a pattern for the base's pool; a missile's flight starts in onEnable().
    misil.setActive(false);
    return misil;
}

// The base on the north pole, where the vertical it turns about is the world's.
vec3 construirBase(rt::Scene& escena, const Contenido& c, const Contenido& misil) {
    auto& base = escena.createObject("BaseLanzamisiles");
    const vec3 pos = c.vector3("posicion", {0.0f, 10.0f, 0.0f});
    base.transform().position = pos;
    auto& b = base.addComponent<ControladorBaseLanzamisiles>();
    modelo(base, "Modelo", c, "modelo", "#ff4d6d", 1.6f);
    auto& canon = base.addChild("CanonLanzamisiles");
    canon.transform().position = c.vector3("canon", {0.0f, 1.15f, 0.0f});
    canon.addComponent<ControladorCanonLanzamisiles>().controladorBaseLanzamisiles = &b;
    modelo(canon, "Modelo", c, "modeloCanon", "#5a4a8a", 0.5f);
    // The muzzle is a child of the cannon, so it turns with it and stays 1.2 units ahead of its
    // pivot by default.
    auto& boca = canon.addChild("Canon1");
    boca.transform().position = c.vector3("boca", {0.0f, 0.0f, 1.2f});
    b.canonLanzamisiles = &canon;
    b.canon1 = &boca;
    b.plantillaMisiles = &plantillaMisil(escena, misil);
    // The beacon is a part named in the content's model. When the model lacks it, or the plain
    // ball replaced the model, the light is left out.
    if (auto* baliza = base.findDescendant("Baliza"))
        efecto(*baliza, "Destello", {0, 0, 0}, c.parte("baliza"),
               rt::ParticleEffectDef{
                   .rate = 3.0f, .lifetime = 0.7f, .speed = 0.2f, .startSize = 0.9f, .playOnStart = true},
               "suave", true);

    // Its foot is solid ground for nobody: the rover that drives into it is lost.
    auto& pie = escena.createObject("PieBase");
    pie.setTag(etiquetas::kObstaculoPlayer);
    pie.transform().position = pos;
    auto& col = pie.addComponent<rt::SphereCollider>(
        rt::SphereColliderDef{.radius = c.real("radioColision", 1.3f, 0.1f, 10.0f)});
    col.setTrigger(true);
    col.setLayer(kCapaObstaculos);
    return pos;
}

// The collectible is offered at the marker nearest its spawner, which rides ahead of the rover: it
// comes up on the ground the rover is heading for, and waits there, bobbing, until picked up.
void construirZibucito(rt::Scene& escena, const PartesMinijuego& partes, const Contenido& zib,
                       rt::SceneObject& rover, vec3 base) {
    const Contenido m = zib.parte("marcadores");
    const int n = m.entero("cantidad", 14, 1, 200);
    const float radio = m.real("radio", 11.4f, 0.5f, 500.0f);
    const float libre = m.real("distanciaBase", 3.5f, 0.0f, 100.0f);
    const float desfase = m.real("desfase", 0.5f, 0.0f, 1.0f);
    // By default the markers carry the same tag as the fuel cells. They get no collider here, so
    // driving over one gives neither points nor fuel.
    const std::string etiqueta = zib.texto("seleccionEtiqueta", etiquetas::kPuntaje);
    int k = 0;
    for (int i = 0; i < n; ++i) {
        const vec3 dir = espiral(i, n, desfase);
        // Markers too near the base are skipped without a substitute, so there may be fewer than
        // n; k counts only those made and keeps their names without gaps.
        if (glm::distance(dir * radio, base) <= libre) continue;
        auto& marcador = escena.createObject("PuntoZibucito" + std::to_string(++k));
        marcador.setTag(etiqueta);
        posar(marcador, dir, radio);
    }
    // The markers are already placed by now; without a spawner or a collectible there is simply
    // nothing more to link.
    if (!partes.generador || !partes.zibucito) return;
    auto& gen = partes.generador->gameObject();
    gen.setParent(&rover, false);
    // The spot is 12 units straight ahead in the rover's own space, which leaves the curved
    // ground: on a planet of radius 10 it lies about 15.6 from the centre. That is why the spawner
    // only points to the nearest marker and is not itself the place.
    gen.transform().position = zib.vector3("adelante", {0.0f, 0.0f, 12.0f});
    rt::SceneObject& z = *partes.zibucito;
    piezas::adornarZibucito(z, zib, kCapaZibucito, piezas::brilloDorado());
}

}  // namespace

void construirEscenaJuego4(rt::Scene& escena) {
    auto& engine = escena.engine();
    // Set before anything with a collider exists, so that no object of this scene meets another
    // under the rules of the last one.
    capas(engine);
    const Contenido juego = Contenido::cargar(engine, "juego4.json");
    const Contenido zib = juego.parte("zibucito");
    PartesMinijuego partes =
        construirMinijuego(escena, kMapa, juego.niveles("nivelesPuntaje", kNivelesPorDefecto),
                           "tituloJuego_4", "tutorial_4", zib);

    construirEspacio(escena, juego);
    // Built before the rover, which needs the planet's position for its starting rotation and
    // keeps a pointer to it for gravity.
    auto& planeta = construirPlaneta(escena, juego);

    const Clips clips = clipsJuego4(engine);
    auto& sonido = escena.createObject("ControladorSonidoJuego4").addComponent<ControladorSonidoJuego4>();
    // The clips must be filled in before the component's start(), which plays the music straight
    // away.
    sonido.clipMusica1 = clips.musica;
    sonido.clipSfxMotor = clips.motor;
    sonido.clipSfxBust = clips.impulso;
    sonido.clipSFXDesactivar = clips.apagar;
    sonido.clipSFXExplosion = clips.explosion;

    auto& rover = construirRover(escena, juego, planeta);
    // The pointer can be used unchecked because construirRover() has just added that component.
    construirBarra(escena, partes, *rover.getComponent<ControladorPlayerJuego4>(),
                   juego.parte("barraEnergia"));
    // The radius comes from the planet's own section, so the pads' drawings stay on the ground
    // when the planet's size is changed; the height of their triggers is set apart, by altura.
    construirImpulsos(escena, juego.parte("impulsos"),
                      juego.parte("planeta").real("radio", 10.0f, 1.0f, 200.0f));
    const vec3 base = construirBase(escena, juego.parte("base"), juego.parte("misil"));
    construirBaterias(escena, juego.parte("baterias"), base);
    construirZibucito(escena, partes, zib, rover, base);
}

void registrarEscenaJuego4(rt::Engine& engine) {
    // Only the builder is registered here; the scene's objects are made when the engine calls it.
    engine.registerScene(kEscenaJuego4, construirEscenaJuego4);
}

}  // namespace zibu
