#include "minigames/game2/EscenaJuego2.hpp"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorCameraShake.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/ControladorSonidosJuegos.hpp"
#include "minigames/common/EncuadreJuego.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "minigames/common/PiezasEscena.hpp"
#include "minigames/game2/AsteroideExplotando.hpp"
#include "minigames/game2/ControladorAsteroide.hpp"
#include "minigames/game2/ControladorBala.hpp"
#include "minigames/game2/ControladorBalaEnemigo.hpp"
#include "minigames/game2/ControladorEnemigo.hpp"
#include "minigames/game2/ControladorMasterNaves.hpp"
#include "minigames/game2/ControladorPlayerJuego2.hpp"
#include "minigames/game2/EfectoExplosion.hpp"
#include "minigames/game2/EspacioJuego2.hpp"
#include "minigames/game2/GeneradorAsteroides.hpp"
#include "minigames/game2/Giros.hpp"
#include "minigames/game2/MovimientoAsteroide.hpp"
#include "minigames/game2/MovimientoZiridezod.hpp"
#include "minigames/game2/NaveExplosion.hpp"
#include "platform/anim/Animator.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec3;
using glm::vec4;
using nlohmann::json;
using piezas::brillante;
using piezas::colorRgb;
using piezas::efecto;
using piezas::malla;
using piezas::particulas;
using piezas::superficie;

constexpr int kMapa = 2;
constexpr ControladorMenuJuego::Niveles kNivelesPorDefecto{5, 15, 30, 50, 75, 100};

// The camera looks along +z from under the field with the world's -y as the screen's up: that is what
// puts the world's +x on the right of the screen, where a finger moving right sends the ship. Every
// model is therefore built upright in its own space and turned half a turn about its forward axis.
constexpr vec3 kArribaPantalla{0.0f, -1.0f, 0.0f};
const glm::quat kVolteo = glm::angleAxis(glm::pi<float>(), vec3(0.0f, 0.0f, 1.0f));

// Collision layers: only the pairs that some contact rule reads meet. Rocks must never meet rocks
// (each would burst the other as an obstacle), and the burst pieces knock only each other about.
enum Capa : int {
    kCapaNave = 1,
    kCapaBalas,
    kCapaRocas,
    kCapaBalasEnemigas,
    kCapaLimites,
    kCapaZibucito,
    kCapaPiezas
};
const std::vector<std::pair<int, int>> kSeEncuentran = {
    {kCapaNave, kCapaRocas},
    {kCapaNave, kCapaBalasEnemigas},
    {kCapaNave, kCapaZibucito},
    {kCapaBalas, kCapaRocas},
    {kCapaBalas, kCapaBalasEnemigas},
    {kCapaBalas, kCapaLimites},
    {kCapaRocas, kCapaBalasEnemigas},
    {kCapaRocas, kCapaLimites},
    {kCapaRocas, kCapaZibucito},
    {kCapaBalasEnemigas, kCapaBalasEnemigas},
    {kCapaBalasEnemigas, kCapaLimites},
    {kCapaLimites, kCapaZibucito},
    {kCapaPiezas, kCapaPiezas},
};

// The whole matrix of these layers, set again by every load: the physics world outlives the scene.
void capas(rt::Engine& engine) {
    engine.subsystem<rt::Physics>().meetOnly(kCapaNave, kCapaPiezas, kSeEncuentran);
}

// The clips of minigame 2 in content/sonidos_juegos.json.
struct Clips {
    rt::ClipRef musica, disparo, impacto, estallido, disparoEnemigo, choque;
};

rt::AudioSource& canal(rt::SceneObject& o, const rt::ClipRef& clip, float volumen = 1.0f) {
    auto& src = o.addComponent<rt::AudioSource>();
    src.clip = clip;
    src.group = "sfx";
    src.volume = volumen;
    return src;
}

// A model from the parts listed under `clave`, upright for the camera, in a new child `nombre`. The
// parts' names get `prefijo`, so that two copies of one model under the same animator stay apart. A
// broken list is logged and a plain shape of `respaldo` stands in for it.
rt::SceneObject& modelo(rt::SceneObject& padre, const std::string& nombre, const Contenido& c,
                        const std::string& clave, const std::string& respaldo,
                        const std::string& prefijo = "") {
    auto& m = padre.addChild(nombre);
    m.transform().rotation = kVolteo;
    auto& log = padre.scene().engine().log();
    if (c.tiene(clave)) {
        json partes = c.datos().at(clave);
        if (partes.is_array()) {
            for (auto& p : partes)
                if (p.is_object() && !prefijo.empty())
                    p["name"] =
                        prefijo + (p.contains("name") && p["name"].is_string() ? p["name"].get<std::string>()
                                                                               : std::string("Pieza"));
            try {
                construirPiezas(m, partes, c.origen() + " " + clave);
                return m;
            } catch (const std::exception& e) {
                log.warning(std::string(e.what()) + "; a plain shape is used");
                for (const auto& hijo : m.children()) {
                    hijo->setActive(false);
                    padre.scene().destroy(*hijo);
                }
            }
        } else {
            log.warning(c.origen() + ": '" + clave + "' must be a list of parts; a plain shape is used");
        }
    }
    malla(m, prefijo + "Forma", {0, 0, 0}, rt::MeshDesc::sphere(1.0f), materialDe(respaldo, "", 0.5f));
    return m;
}

// A burst: a glowing ball that swells and collapses, a soft glow and sparks, all fired each time it is
// shown. `medida` scales the defaults (1 for the ship, less for a rock of size 1).
rt::SceneObject& estallido(rt::SceneObject& padre, const std::string& nombre, const Contenido& c,
                           float medida) {
    auto& bola = malla(padre, nombre, {0, 0, 0}, rt::MeshDesc::sphere(1.0f),
                       brillante(c.color("color", "#ffe08a"), 0.9f));
    auto& destello = bola.addComponent<EfectoExplosion>();
    destello.duracion = c.real("duracion", 0.3f, 0.05f, 5.0f);
    destello.escalaInicial = c.real("escalaInicial", 0.8f * medida, 0.0f, 50.0f);
    destello.escalaFinal = c.real("escalaFinal", 4.0f * medida, 0.0f, 50.0f);
    efecto(bola, "Resplandor", {0, 0, 0}, c.parte("resplandor"),
           rt::ParticleEffectDef{.rate = 0.0f,
                                 .burst = 1,
                                 .lifetime = 0.5f,
                                 .speed = 0.0f,
                                 .startSize = 6.0f * medida,
                                 .endSize = 9.0f * medida},
           "suave", true);
    efecto(bola, "Chispas", {0, 0, 0}, c.parte("chispas"),
           rt::ParticleEffectDef{.rate = 0.0f,
                                 .burst = 40,
                                 .lifetime = 0.8f,
                                 .speed = 7.0f * medida,
                                 .spread = 180.0f,
                                 .startSize = 0.9f * medida},
           "estrella", true);
    return bola;
}

// An animation controller from the content; a missing or broken one is logged and a still one with
// the parameters the components set stands in, so the game plays on without the motion.
std::shared_ptr<const rt::AnimatorController> animador(
    const Contenido& c, const std::string& nombre, rt::Log& log,
    const std::vector<std::pair<std::string, rt::ParameterType>>& parametros) {
    if (c.tiene("animador")) {
        try {
            return rt::AnimatorController::fromJson(c.datos().at("animador"), nombre);
        } catch (const std::exception& e) {
            log.warning(c.origen() + ": 'animador' " + e.what() + "; it stands still");
        }
    }
    rt::AnimatorControllerDef def;
    for (const auto& [n, t] : parametros) {
        rt::ParameterDef p;
        p.name = n;
        p.type = t;
        def.parameters.push_back(p);
    }
    rt::LayerDef capa;
    capa.name = "Base";
    rt::StateDef quieto;
    quieto.name = "Quieto";
    capa.states.push_back(quieto);
    def.layers.push_back(capa);
    return std::make_shared<rt::AnimatorController>(std::move(def), nombre);
}

// The rig looks at the field from behind and under the ship (see kArribaPantalla) and stands back
// until the play area fits the screen; the camera is its child, so that the shake moves it locally.
void construirCamara(rt::Scene& escena, const Contenido& c) {
    auto& rig = escena.createObject("CamaraRig");
    const float inclinacion = glm::radians(c.real("inclinacion", 55.0f, 5.0f, 89.0f));
    const vec3 mirada{0.0f, std::sin(inclinacion), std::cos(inclinacion)};
    rig.transform().rotation = glm::quatLookAt(mirada, kArribaPantalla);
    auto& cam = rig.addChild("Main Camera");
    cam.setTag(rt::Camera::kMainCameraTag);
    cam.addComponent<rt::Camera>(rt::CameraDef{.fieldOfView = c.real("campoVision", 42.0f, 10.0f, 120.0f),
                                               .nearClip = 0.5f,
                                               .farClip = c.real("lejania", 600.0f, 50.0f, 5000.0f),
                                               .isMain = true});
    cam.addComponent<ControladorCameraShake>();
    auto& encuadre = rig.addComponent<EncuadreJuego>();
    encuadre.centro = c.vector3("centro", {0.0f, 0.0f, 10.0f});
    encuadre.ancho = c.real("ancho", 20.0f, 1.0f, 500.0f);
    encuadre.alto = c.real("alto", 22.0f, 1.0f, 500.0f);
    encuadre.distanciaMinima = c.real("distanciaMinima", 20.0f, 1.0f, 500.0f);
    encuadre.anclajeVertical = c.real("anclajeVertical", 0.0f, -1.0f, 1.0f);
}

Clips clipsJuego2(rt::Engine& engine) {
    const Contenido c = Contenido::cargar(engine, "sonidos_juegos.json").parte("juego2");
    return {c.clip("clipMusica2"),      c.clip("clipSfxDisparo"),        c.clip("clipSfxImpacto"),
            c.clip("clipSfxEstallido"), c.clip("clipSfxDisparoEnemigo"), c.clip("clipSfxChoque")};
}

rt::SceneObject& plantillaBala(rt::Scene& escena, const Contenido& c, const std::string& nombre,
                               const char* tag, bool enemiga) {
    auto& bala = escena.createObject(nombre);
    bala.setTag(tag);
    auto& col = bala.addComponent<rt::SphereCollider>(
        rt::SphereColliderDef{.radius = c.real("radio", 0.2f, 0.02f, 3.0f)});
    col.setTrigger(true);
    col.setLayer(enemiga ? kCapaBalasEnemigas : kCapaBalas);
    if (enemiga)
        bala.addComponent<ControladorBalaEnemigo>();
    else
        bala.addComponent<ControladorBala>();
    modelo(bala, "Modelo", c, "modelo", enemiga ? "#ff4f7b" : "#7ff7ff");
    if (c.tiene("estela"))
        efecto(bala, "Estela", {0, 0, 0}, c.parte("estela"),
               rt::ParticleEffectDef{.rate = 30.0f,
                                     .lifetime = 0.2f,
                                     .speed = 0.5f,
                                     .direction = {0, 0, -1},
                                     .spread = 20.0f,
                                     .startSize = 0.3f,
                                     .playOnStart = true},
               "suave", true);
    bala.setActive(false);
    return bala;
}

rt::SceneObject& construirNave(rt::Scene& escena, const Contenido& c, const Contenido& bala,
                               const Clips& clips) {
    auto& log = escena.engine().log();
    auto& jugador = escena.createObject("Player");
    jugador.setTag(etiquetas::kPlayer);
    jugador.transform().position = c.vector3("posicion", {0, 0, 0});
    auto& col = jugador.addComponent<rt::BoxCollider>(
        rt::BoxColliderDef{.size = c.vector3("colisionador", {1.4f, 0.6f, 1.6f})});
    col.setTrigger(true);
    col.setLayer(kCapaNave);
    canal(jugador, clips.disparo, c.real("volumenDisparo", 0.6f, 0.0f, 1.0f));
    jugador.addComponent<rt::Animator>(
        rt::AnimatorDef{animador(c, "naveMorvik", log, {{"Modo_ataque", rt::ParameterType::Bool}})});
    auto& p = jugador.addComponent<ControladorPlayerJuego2>();

    auto& nave = jugador.addChild("naveMorvik");
    modelo(nave, "Modelo", c, "modelo", "#eef0ff");
    // The engines' exhaust, along the ship's back.
    for (const auto& at : {c.vector3("toberaIzquierda", {-0.3f, 0.0f, -1.5f}),
                           c.vector3("toberaDerecha", {0.3f, 0.0f, -1.5f})})
        efecto(nave, at.x < 0.0f ? "EstelaIzq" : "EstelaDer", at, c.parte("estela"),
               rt::ParticleEffectDef{.rate = 40.0f,
                                     .lifetime = 0.35f,
                                     .speed = 4.0f,
                                     .direction = {0, 0, -1},
                                     .spread = 6.0f,
                                     .startSize = 0.35f,
                                     .playOnStart = true},
               "suave", true);
    p.naveMorvik = &nave;

    // The wreck: the same parts, each flying off on its own, over a fireball.
    auto& restos = jugador.addChild("naveMorvikExplosion");
    auto& partes = modelo(restos, "Restos", c, "modelo", "#eef0ff", "Resto");
    auto& explosion = restos.addComponent<NaveExplosion>();
    for (const auto& hijo : partes.children())
        if (!hijo->destroyed()) explosion.partesNave.push_back(hijo.get());
    estallido(restos, "Fuego", c.parte("explosion"), 1.0f);
    restos.setActive(false);
    p.naveMorvikExplosion = &restos;
    p.sonidoChoque = &canal(jugador.addChild("SonidoChoque"), clips.choque);

    p.plantillaBalas = &plantillaBala(escena, bala, "Bala", etiquetas::kAtaquePlayer, false);
    return jugador;
}

// Where a carrier must stand so that its lane-0 rock, `brazo` from the axis, passes `punto`
// `segundos` after it set off, turning as MovimientoAsteroide turns it.
vec3 lugarGenerador(const GeneradorAsteroides& g, float brazo, vec3 punto, float segundos) {
    const glm::quat giro = giros::euler({g.rotacionX, g.rotacionY, g.rotacionZ}) *
                           giros::euler({0.0f, -MovimientoAsteroide::kVelocidad * segundos, 0.0f});
    return punto - giro * vec3(0.0f, 0.0f, -brazo);
}

rt::SceneObject& plantillaAsteroide(rt::Scene& escena, const Contenido& c, const Clips& clips) {
    const float brazo = c.real("brazo", 30.0f, 1.0f, 200.0f);
    auto& portador = escena.createObject("SpinAsteroide");
    auto& mov = portador.addComponent<MovimientoAsteroide>();
    mov.sonidoExplosion = &canal(portador.addChild("SonidoExplosion"), clips.estallido, 0.8f);

    const Contenido roca = c.parte("roca");
    auto& asteroide = malla(portador, "Asteroide", {0, 0, -brazo},
                            rt::MeshDesc::ellipsoid(roca.vector3("forma", {1.0f, 0.9f, 0.95f}),
                                                    roca.real("ahusado", 0.15f, -0.9f, 0.9f)),
                            [&] {
                                rt::Material m =
                                    materialDe(roca.color("color", "#9a7b64"), roca.texto("patron", ""),
                                               roca.real("brillo", 0.1f, 0.0f, 1.0f));
                                m.mainTextureScale = roca.vector2("repeticion", {3, 2});
                                return m;
                            }());
    asteroide.setTag(etiquetas::kObstaculoPlayer);
    auto& col = asteroide.addComponent<rt::SphereCollider>(
        rt::SphereColliderDef{.radius = roca.real("radio", 0.5f, 0.05f, 5.0f)});
    col.setTrigger(true);
    col.setLayer(kCapaRocas);
    auto& ca = asteroide.addComponent<ControladorAsteroide>();
    ca.materialBlanco = brillante(roca.color("colorDestello", "#ffffff"));
    ca.movimientoAsteroide = &mov;
    ca.sonidoImpacto = &canal(portador.addChild("SonidoImpacto"), clips.impacto, 0.7f);
    // Lumps and craters turn with the rock; they keep their colour through the flash.
    if (roca.tiene("bultos")) try {
            construirPiezas(asteroide, roca.datos().at("bultos"), roca.origen() + " bultos");
        } catch (const std::exception& e) {
            escena.engine().log().warning(std::string(e.what()) + "; the rock stays smooth");
        }
    mov.asteroide = &asteroide;

    const Contenido trozos = c.parte("piezas");
    auto& grupo = portador.addChild("explosionAsteroides");
    grupo.transform().position = asteroide.transform().position;
    const int n = trozos.entero("cantidad", 8, 1, 40);
    const float lado = trozos.real("tamano", 0.4f, 0.02f, 5.0f);
    const rt::Material piedra = materialDe(trozos.color("color", "#7d6250"), "", 0.1f);
    for (int i = 0; i < n; ++i) {
        auto& trozo = malla(grupo, "Trozo" + std::to_string(i + 1), {0, 0, 0},
                            rt::MeshDesc::ellipsoid(vec3(lado * 1.15f, lado * 0.8f, lado), 0.3f), piedra);
        trozo.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = vec3(lado)}).setLayer(kCapaPiezas);
        trozo.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.mass = trozos.real("masa", 1.0f, 0.01f, 100.0f),
                                                           .drag = trozos.real("freno", 0.5f, 0.0f, 40.0f),
                                                           .useGravity = false});
        trozo.addComponent<AsteroideExplotando>();
    }
    auto& bola = estallido(grupo, "pExplosion", c.parte("estallido"), 0.5f);
    mov.explosionAsteroides = &grupo;
    mov.pExplosion = &bola;
    grupo.setActive(false);
    portador.setActive(false);
    return portador;
}

// The collectible rides a carrier that turns like an asteroid's. The carrier is what the collectible
// spawner shows at each offering: it stands under a pivot that holds the carriers' starting turn, so
// the spawner's reset of its local rotation sends it off from the start of the arc each time.
void construirPortadorZibucito(rt::Scene& escena, const PartesMinijuego& partes, const Contenido& zib,
                               vec3 lugar, const glm::quat& giro, float brazo) {
    if (!partes.generador || !partes.zibucito) return;
    auto& pivote = escena.createObject("GiroZibucito");
    pivote.transform().position = lugar;
    pivote.transform().rotation = giro;
    // The same tag, and the same default, as the collectible spawner looks for.
    pivote.setTag(zib.texto("seleccionEtiqueta", etiquetas::kPuntaje));
    auto& portador = pivote.addChild("SpinZibucito");
    auto& mov = portador.addComponent<MovimientoZiridezod>();
    rt::SceneObject& z = *partes.zibucito;
    z.setParent(&portador, false);
    z.transform().position = {0.0f, 0.0f, -brazo};
    z.transform().rotation = kVolteo;
    mov.zibucito = &z;
    piezas::adornarZibucito(z, zib, kCapaZibucito,
                            {.colorAura = "#8ed1fc",
                             .alfaAura = 0.25f,
                             .destellos = rt::ParticleEffectDef{.rate = 10.0f,
                                                                .lifetime = 0.8f,
                                                                .speed = 1.0f,
                                                                .spread = 180.0f,
                                                                .radius = 0.8f,
                                                                .startSize = 0.3f,
                                                                .playOnStart = true},
                             .aditivo = true});
    portador.setActive(false);
    partes.generador->plantillaZibucito = &portador;
}

void construirEnemigos(rt::Scene& escena, const Contenido& c, const Contenido& bala, rt::SceneObject& jugador,
                       const Clips& clips) {
    auto& log = escena.engine().log();
    auto& master = escena.createObject("ControladorMasterNaves").addComponent<ControladorMasterNaves>();
    auto& plantilla = plantillaBala(escena, bala, "BalaEnemiga", etiquetas::kObstaculoPlayer, true);
    const auto controlador =
        animador(c, "naveEnemiga", log,
                 {{"modo_ataque", rt::ParameterType::Trigger}, {"disparar", rt::ParameterType::Trigger}});
    const vec3 lugares[2] = {c.vector3("posicion1", {-3.0f, 0.0f, 16.0f}),
                             c.vector3("posicion2", {3.0f, 0.0f, 16.0f})};
    // Aimed: the whole ship turns toward the player, so its shots fly at the player; else only its
    // model turns and the shots go straight down the field.
    const bool apuntar = c.booleano("apuntarDisparos", true);
    for (int i = 0; i < 2; ++i) {
        auto& nave = escena.createObject("NaveEnemiga" + std::to_string(i + 1));
        nave.transform().position = lugares[i];
        nave.transform().rotation = giros::euler({0.0f, 180.0f, 0.0f});  // facing the player
        canal(nave, clips.disparoEnemigo, c.real("volumenDisparo", 0.7f, 0.0f, 1.0f));
        nave.addComponent<rt::Animator>(rt::AnimatorDef{controlador});
        auto& e = nave.addComponent<ControladorEnemigo>();
        // The model hangs from its own pivot, so that the turn toward the player and the animator's
        // sway never write the same object.
        auto& giro = nave.addChild("Giro");
        auto& m = modelo(giro, "Modelo", c, "modelo", "#6b3fd4");
        m.transform().scale = vec3(c.real("escala", 1.0f, 0.1f, 10.0f));
        for (const auto& at : {c.vector3("toberaIzquierda", {-0.45f, 0.0f, -0.9f}),
                               c.vector3("toberaDerecha", {0.45f, 0.0f, -0.9f})})
            efecto(nave, at.x < 0.0f ? "EstelaIzq" : "EstelaDer", at, c.parte("estela"),
                   rt::ParticleEffectDef{.rate = 25.0f,
                                         .lifetime = 0.3f,
                                         .speed = 3.0f,
                                         .direction = {0, 0, -1},
                                         .spread = 8.0f,
                                         .startSize = 0.4f,
                                         .playOnStart = true},
                   "suave", true);
        e.naveEnegima = apuntar ? &nave : &giro;
        e.mirarPlayer = &jugador;
        e.plantillaBalasEnemigas = &plantilla;
        nave.setActive(false);
        (i == 0 ? master.naveEnemiga1 : master.naveEnemiga2) = &nave;
    }
}

void construirLimites(rt::Scene& escena, const Contenido& juego) {
    const json defecto = json::array({
        {{"nombre", "LimiteLejos"}, {"posicion", {0, 0, 29.5}}, {"tamano", {44, 20, 1}}},
        {{"nombre", "LimiteCerca"}, {"posicion", {0, 0, -5}}, {"tamano", {44, 20, 1}}},
        {{"nombre", "LimiteIzquierdo"}, {"posicion", {-17.5, 0, 12}}, {"tamano", {1, 20, 36}}},
        {{"nombre", "LimiteDerecho"}, {"posicion", {17.5, 0, 12}}, {"tamano", {1, 20, 36}}},
    });
    json lista = juego.tiene("limites") ? juego.datos().at("limites") : defecto;
    if (!lista.is_array()) {
        escena.engine().log().warning(juego.origen() +
                                      ": 'limites' must be a list; the field's edges are used");
        lista = defecto;
    }
    int i = 0;
    for (const auto& l : lista) {
        const Contenido c(l.is_object() ? l : json::object(),
                          juego.origen() + " limites " + std::to_string(i), escena.engine().log());
        auto& o = escena.createObject(c.texto("nombre", "Limite" + std::to_string(++i)));
        o.setTag(etiquetas::kLimiteObstaculos);
        o.transform().position = c.vector3("posicion", {0, 0, 0});
        auto& col =
            o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = c.vector3("tamano", {1, 1, 1})});
        col.setTrigger(true);
        col.setLayer(kCapaLimites);
    }
}

}  // namespace

void construirEscenaJuego2(rt::Scene& escena) {
    auto& engine = escena.engine();
    capas(engine);
    const Contenido juego = Contenido::cargar(engine, "juego2.json");
    const Contenido zib = juego.parte("zibucito");
    PartesMinijuego partes =
        construirMinijuego(escena, kMapa, juego.niveles("nivelesPuntaje", kNivelesPorDefecto),
                           "tituloJuego_2", "tutorial_2", zib);

    construirCamara(escena, juego.parte("camara"));
    construirEspacio(escena, juego, kArribaPantalla);

    const Clips clips = clipsJuego2(engine);
    auto& sonidos = escena.createObject("ControladorSonidosJuegos").addComponent<ControladorSonidosJuegos>();
    sonidos.clipMusica = {clips.musica};

    auto& jugador = construirNave(escena, juego.parte("nave"), juego.parte("bala"), clips);
    construirLimites(escena, juego);

    const Contenido ast = juego.parte("asteroides");
    auto& gen = escena.createObject("GeneradorAsteroides");
    auto& g = gen.addComponent<GeneradorAsteroides>();
    const float brazo = ast.real("brazo", 30.0f, 1.0f, 200.0f);
    const Contenido paso = ast.parte("paso");
    gen.transform().position = lugarGenerador(g, brazo, paso.vector3("punto", {0.0f, 0.0f, 4.0f}),
                                              paso.real("segundos", 9.0f, 0.0f, 60.0f));
    g.plantillaSpinAsteroide = &plantillaAsteroide(escena, ast, clips);
    construirPortadorZibucito(escena, partes, zib, gen.transform().position,
                              giros::euler({g.rotacionX, g.rotacionY, g.rotacionZ}), brazo);

    construirEnemigos(escena, juego.parte("enemigos"), juego.parte("balaEnemiga"), jugador, clips);
}

void registrarEscenaJuego2(rt::Engine& engine) {
    engine.registerScene(kEscenaJuego2, construirEscenaJuego2);
}

}  // namespace zibu
