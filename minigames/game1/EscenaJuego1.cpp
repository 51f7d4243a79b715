/*
 * Builds minigame 1's world from juego1.json, with built-in values for what the content leaves
 * out. The shared minigame parts come first, then the camera, since the edge-pinned limits and
 * spawners need its framing. Templates for obstacles and buildings are made hidden and handed to
 * their spawners, which copy them during play. The moving things travel left from spawners at the
 * right edge to trigger limits at the left one. The helpers return references to objects that the
 * scene owns.
 */
#include "minigames/game1/EscenaJuego1.hpp"

#include <glm/gtc/quaternion.hpp>

#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/Contenido.hpp"
#include "minigames/common/ControladorCameraShake.hpp"
#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/common/EncuadreJuego.hpp"
#include "minigames/common/EscenaMinijuego.hpp"
#include "minigames/common/GiroAutomatico.hpp"
#include "minigames/common/PosicionSegunCamara.hpp"
#include "minigames/game1/ControladorEdificios.hpp"
#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"
#include "minigames/game1/ControladorObstaculo1.hpp"
#include "minigames/game1/ControladorPiso.hpp"
#include "minigames/game1/ControladorSonidoJuego1.hpp"
#include "minigames/game1/GeneradorEdificios.hpp"
#include "minigames/game1/Juego_1_EstrellaRota.hpp"
#include "minigames/game1/Player_juego_1.hpp"
#include "minigames/game1/rotacionEstrella.hpp"
#include "platform/anim/ParticleEffect.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/Engine.hpp"
#include "shared/ModeloZibu.hpp"

namespace zibu {

namespace {

using glm::vec3;
using nlohmann::json;

constexpr int kMapa = 1;
// Used when the content gives no score thresholds. The obstacles read two of them by index: entry
// 2, here 20, lets reused ones swing, and entry 5, here 75, brings the final spawn level.
constexpr ControladorMenuJuego::Niveles kNivelesPorDefecto{3, 10, 20, 35, 50, 75};

// Leaves the renderer's shadow settings at their defaults, so these meshes follow the usual shadow
// behaviour.
rt::SceneObject& malla(rt::SceneObject& padre, const std::string& nombre, vec3 pos, const rt::MeshDesc& m,
                       const rt::Material& mat) {
    auto& o = padre.addChild(nombre);
    o.transform().position = pos;
    rt::MeshRendererDef def;
    def.mesh = m;
    def.material = mat;
    o.addComponent<rt::MeshRenderer>(def);
    return o;
}

rt::Material brillante(const std::string& color) {
    rt::Material m = materialDe(color, "", 0.2f);
    m.setFloat(rt::Material::kUnlit, 1.0f);
    return m;
}

// The parts of a model from the content; a broken list is logged and a plain ball stands in for it.
void piezas(rt::SceneObject& padre, const Contenido& c, const std::string& clave,
            const std::string& respaldo) {
    if (c.tiene(clave)) {
        // The model gets a child of its own, so that whatever was built before an exception can be
        // removed in one go.
        auto& modelo = padre.addChild("Modelo");
        try {
            construirPiezas(modelo, c.datos().at(clave), c.origen() + " " + clave);
            return;
        } catch (const std::exception& e) {
            padre.scene().engine().log().warning(std::string(e.what()) + "; a plain shape is used");
            // Without this, a half-built model would stay in the scene together with the plain
            // ball.
            padre.scene().destroy(modelo);
        }
    }
    // Reached both when the key is absent and after a failed build; a good model has already
    // returned.
    malla(padre, "Forma", {0, 0, 0}, rt::MeshDesc::sphere(0.8f), materialDe(respaldo, "", 0.6f));
}

// Sets up a pin to the left, right or top edge; the bottom flag is not offered and stays false.
// Exactly one flag should be true, since PosicionSegunCamara takes the first one set and does
// nothing with none.
PosicionSegunCamara& fijar(rt::SceneObject& o, EncuadreJuego& encuadre, bool izquierda, bool derecha,
                           bool arriba, float distancia, vec3 desplazamiento) {
    auto& p = o.addComponent<PosicionSegunCamara>();
    p.encuadre = &encuadre;
    p.izquierda = izquierda;
    p.derecha = derecha;
    p.arriba = arriba;
    p.distanciaCamara = distancia;
    p.desplazamiento = desplazamiento;
    return p;
}

// The tag decides what a touch means to the other object, such as kLimiteObstaculos for returning
// to a pool. A trigger only reports the touch, while a solid box stops the body.
rt::SceneObject& limite(rt::Scene& escena, const std::string& nombre, const char* tag, vec3 tamano,
                        bool trigger) {
    auto& o = escena.createObject(nombre);
    o.setTag(tag);
    o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = tamano}).setTrigger(trigger);
    return o;
}

// Everything here is fixed in code; the backdrop takes nothing from the content.
void construirCielo(rt::Scene& escena) {
    rt::SkyDef cielo;
    cielo.topColor = {0.42f, 0.66f, 1.0f};
    cielo.horizonColor = {1.0f, 0.86f, 0.9f};
    cielo.groundColor = {0.85f, 0.78f, 0.9f};
    cielo.clouds = 0.35f;
    escena.createObject("Cielo").addComponent<rt::Sky>(cielo);

    auto& sol = escena.createObject("Sol");
    // quatLookAt needs a direction of unit length that is not parallel to the up vector, hence the
    // normalize.
    sol.transform().rotation = glm::quatLookAt(glm::normalize(vec3(0.35f, -0.7f, -0.6f)), vec3(0, 1, 0));
    rt::LightDef luz;
    luz.shadowStrength = 0.35f;
    sol.addComponent<rt::Light>(luz);

    auto& fondo = escena.createObject("Fondo");
    malla(fondo, "Astro", {9.0f, 8.5f, -30.0f}, rt::MeshDesc::sphere(4.0f), brillante("#fff1a8"));
    malla(fondo, "Colina1", {-14.0f, -6.0f, -24.0f}, rt::MeshDesc::ellipsoid({30, 12, 8}),
          materialDe("#b9e4a5", "", 0.05f));
    malla(fondo, "Colina2", {12.0f, -7.0f, -26.0f}, rt::MeshDesc::ellipsoid({36, 13, 8}),
          materialDe("#f7c6d9", "", 0.05f));
    // Clouds sway slowly about their own anchors.
    const vec3 nubes[] = {{-8, 7, -18}, {3, 8.5, -20}, {13, 6.5, -17}};
    int i = 0;
    for (const vec3& at : nubes) {
        auto& ancla = fondo.addChild("AnclaNube" + std::to_string(++i));
        ancla.transform().position = at;
        auto& nube = ancla.addChild("Nube");
        auto& giro = nube.addComponent<GiroAutomatico>();
        // i has already been raised for the name, so the three clouds get 0.55, 0.70 and 0.85 and
        // drift out of step with each other.
        giro.movimientoVelocidad = 0.4f + 0.15f * static_cast<float>(i);
        giro.movimientoLimite = 1.5f;
        giro.movimientoX = true;
        const rt::Material blanco = materialDe("#ffffff", "", 0.1f);
        malla(nube, "Bola1", {0, 0, 0}, rt::MeshDesc::ellipsoid({3.2f, 1.8f, 1.5f}), blanco);
        malla(nube, "Bola2", {1.5f, -0.3f, 0.2f}, rt::MeshDesc::ellipsoid({2.4f, 1.4f, 1.3f}), blanco);
        malla(nube, "Bola3", {-1.4f, -0.35f, 0.1f}, rt::MeshDesc::ellipsoid({2.0f, 1.2f, 1.2f}), blanco);
    }
}

// Makes the player as one physics body with separate children for the model and the trail, plus a
// burst that stands apart. Player_juego_1 receives pointers to all three, so they must live as
// long as the player does.
rt::SceneObject& construirEstrella(rt::Scene& escena, const Contenido& c) {
    auto& jugador = escena.createObject("Player");
    jugador.setTag(etiquetas::kPlayer);
    jugador.transform().position = c.vector3("posicion", {-5, 0.8f, 0});
    const float radio = c.real("radio", 0.42f, 0.05f, 3.0f);
    jugador.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = radio});
    rt::RigidbodyDef cuerpo;
    cuerpo.mass = c.real("masa", 2.0f, 0.05f, 100.0f);
    cuerpo.drag = c.real("drag", 0.6f, 0.0f, 40.0f);
    // It keeps its place across the screen: only the height is the player's.
    cuerpo.freezePosition = {true, false, true};
    // The body itself never turns; the visible model sits on a child with its own rotation
    // component.
    cuerpo.freezeRotation = {true, true, true};
    jugador.addComponent<rt::Rigidbody>(cuerpo);
    auto& p = jugador.addComponent<Player_juego_1>();

    auto& estrella = jugador.addChild("estrella");
    estrella.addComponent<rotacionEstrella>();
    piezas(estrella, c, "modelo", "#ffd23f");
    p.estrella = &estrella;

    auto& estela = jugador.addChild("estrellaEstela");
    estela.transform().position = {-0.2f, 0, -0.1f};
    rt::ParticleEffectDef rastro;
    // 45 a second living 0.55 seconds keeps about 25 particles alive at once.
    rastro.rate = 45.0f;
    rastro.lifetime = 0.55f;
    rastro.speed = 5.0f;
    // The trail blows left, the way the obstacles and buildings move, so the star seems to fly to
    // the right although it holds its place.
    rastro.direction = {-1, 0, 0};
    rastro.spread = 10.0f;
    rastro.radius = 0.15f;
    rastro.startSize = 0.42f;
    rastro.endSize = 0.05f;
    rastro.startColor = {1.0f, 0.9f, 0.45f, 0.9f};
    rastro.endColor = {1.0f, 0.55f, 0.75f, 0.0f};
    rastro.playOnStart = true;
    estela.addComponent<rt::ParticleEffect>(rastro);
    estela.addComponent<rt::ParticleRenderer>(
        rt::ParticleRendererDef{.picture = "estrella", .additive = false});
    p.estrellaEstela = &estela;

    // The burst: pieces that fly off from the star with a spark each.
    auto& explosion = escena.createObject("estrellaExplosion");
    const int n = c.entero("piezas", 7, 1, 40);
    const float fuerza = c.real("fuerzaSalto", 4.0f, 0.0f, 100.0f);
    for (int i = 0; i < n; ++i) {
        auto& trozo = explosion.addChild("Trozo" + std::to_string(i + 1));
        trozo.addComponent<Juego_1_EstrellaRota>().fuerzaSalto = fuerza;
        trozo.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.mass = 1.0f, .drag = 0.4f});
        piezas(trozo, c, "pieza", "#ffd23f");
        rt::ParticleEffectDef chispas;
        // No steady stream, only one puff of 6 from each piece: 42 sparks with the default 7
        // pieces.
        chispas.rate = 0.0f;
        chispas.burst = 6;
        chispas.lifetime = 0.7f;
        chispas.speed = 2.5f;
        chispas.spread = 180.0f;
        chispas.startSize = 0.25f;
        chispas.startColor = {1.0f, 0.95f, 0.6f, 1.0f};
        chispas.endColor = {1.0f, 0.6f, 0.3f, 0.0f};
        chispas.playOnStart = true;
        trozo.addComponent<rt::ParticleEffect>(chispas);
        trozo.addComponent<rt::ParticleRenderer>(
            rt::ParticleRendererDef{.picture = "estrella", .additive = true});
    }
    // Hidden only after all the pieces are in place; nothing in this builder shows it, and the
    // player component holds the pointer for that.
    explosion.setActive(false);
    p.estrellaExplosion = &explosion;
    return jugador;
}

// Builds one obstacle as a root with two columns below it. The root carries the movement and the
// score trigger, and the columns carry the solid colliders with a tag of their own, so a touch can
// be told apart as a point or a hit.
rt::SceneObject& plantillaObstaculo(rt::Scene& escena, const Contenido& c) {
    const float hueco = c.real("hueco", 3.6f, 1.0f, 10.0f);
    const float ancho = c.real("ancho", 1.4f, 0.2f, 5.0f);
    const float largo = c.real("largo", 11.0f, 1.0f, 40.0f);
    const rt::Material columna =
        materialDe(c.color("colorColumna", "#7bd389"), c.texto("patronColumna", "rayas"), 0.35f);
    const rt::Material tapa = materialDe(c.color("colorTapa", "#ffd166"), "", 0.5f);

    // Its place is the middle of the gap, a score trigger that the player flies through.
    auto& o = escena.createObject("Obstaculo");
    o.setTag(etiquetas::kPuntaje);
    // Obstacles and buildings slide left a little every step: their colliders reach ahead.
    auto& puntaje = o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {0.3f, hueco, 2.0f}});
    puntaje.setTrigger(true);
    puntaje.setReachAhead(true);
    o.addComponent<ControladorObstaculo1>();
    for (int lado : {1, -1}) {
        // Half the gap plus half the column: with 3.6 and 11 the centre lies at 7.3 and the column
        // runs from 1.8 to 12.8, which leaves exactly the gap between the two.
        const float centro = static_cast<float>(lado) * (hueco + largo) * 0.5f;
        auto& col = malla(o, lado > 0 ? "Arriba" : "Abajo", {0, centro, 0},
                          rt::MeshDesc::roundedBox({ancho, largo, ancho}, 0.2f), columna);
        col.setTag(etiquetas::kObstaculoPlayer);
        col.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {ancho, largo, ancho}})
            .setReachAhead(true);
        // Sits flush with the column's end at the gap: for the upper column -5.25 from its centre
        // puts the cap between 1.8 and 2.3. It has no collider, so its extra width is only for
        // show.
        malla(col, "Tapa", {0, -static_cast<float>(lado) * (largo * 0.5f - 0.25f), 0},
              rt::MeshDesc::roundedBox({ancho + 0.45f, 0.5f, ancho + 0.45f}, 0.18f), tapa);
    }
    // The template stays hidden for good; the spawner places each copy first and then activates
    // it.
    o.setActive(false);
    return o;
}

// Makes one hidden template for each entry in "tipos". The returned pointers refer to objects
// owned by the scene, so the list must not outlive it.
std::vector<rt::SceneObject*> plantillasEdificios(rt::Scene& escena, const Contenido& c) {
    std::vector<rt::SceneObject*> out;
    const rt::Material ventana = brillante(c.color("colorVentanas", "#fff6c2"));
    const rt::Material techo = materialDe("#ffffff", "", 0.3f);
    const json tipos = c.datos().value("tipos", json::array());
    int k = 0;
    // Anything but an array counts as an empty list and leads to the warning at the end.
    for (const auto& t : tipos.is_array() ? tipos : json::array()) {
        // An entry that is not an object is read as an empty one, which gives a building of the
        // default size, 3 wide, 6 high and 2.5 deep.
        const Contenido tipo(t.is_object() ? t : json::object(), c.origen() + " tipos",
                             escena.engine().log());
        const float ancho = tipo.real("ancho", 3.0f, 0.5f, 20.0f);
        const float alto = tipo.real("alto", 6.0f, 0.5f, 40.0f);
        const float fondo = tipo.real("fondo", 2.5f, 0.5f, 20.0f);
        // Half of it stands below the street, so every kind stands on the spawner's ground line.
        auto& e = escena.createObject("Edificio" + std::to_string(++k));
        rt::MeshRendererDef def;
        // The box is centred on the object, so twice the height leaves alto above the origin: 6
        // gives a box of 12 whose top is at 6, where the roof goes.
        def.mesh = rt::MeshDesc::roundedBox({ancho, 2.0f * alto, fondo}, 0.15f);
        // Only a starting colour: ControladorEdificios paints this renderer anew when the building
        // is enabled, which is why the main block sits on the object itself and not on a child.
        def.material = materialDe("#ECF182", "", 0.25f);
        e.addComponent<rt::MeshRenderer>(def);
        // A small trigger at the middle of the building, the same for every size, so it goes back
        // when its centre reaches the limit and not when its left wall does.
        auto& zona = e.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {0.5f, 1.0f, 1.0f}});
        zona.setTrigger(true);
        zona.setReachAhead(true);
        e.addComponent<ControladorEdificios>();
        malla(e, "Azotea", {0, alto + 0.1f, 0},
              rt::MeshDesc::roundedBox({ancho + 0.3f, 0.3f, fondo + 0.3f}, 0.1f), techo);
        if (tipo.booleano("antena", false))
            malla(e, "Antena", {ancho * 0.25f, alto + 0.9f, 0}, rt::MeshDesc::cylinder(0.1f, 1.4f), techo);
        // Windows on the face that the half turn brings round to the camera.
        const int columnas = std::max(1, static_cast<int>(ancho / 0.9f));
        const int filas = std::max(1, static_cast<int>((alto - 0.8f) / 1.2f));
        int w = 0;
        for (int fila = 0; fila < filas; ++fila)
            for (int col = 0; col < columnas; ++col) {
                // Centres the columns on the wall: three of them stand at -0.9, 0 and 0.9.
                const float x = (static_cast<float>(col) - static_cast<float>(columnas - 1) * 0.5f) * 0.9f;
                const float y = 0.9f + static_cast<float>(fila) * 1.2f;
                // The pane is 0.04 thick and its centre lies 0.02 outside the wall, so its back
                // meets the wall and its front stands clear of it.
                malla(e, "Ventana" + std::to_string(++w), {x, y, -fondo * 0.5f - 0.02f},
                      rt::MeshDesc::box({0.45f, 0.6f, 0.04f}), ventana);
            }
        e.setActive(false);
        out.push_back(&e);
    }
    if (out.empty()) escena.engine().log().warning(c.origen() + ": no building kinds; the city is empty");
    return out;
}

}  // namespace

// Runs from the shared parts to the camera, the player, the limits and last the spawners. Keep the
// camera ahead of whatever reads encuadre, and partes ahead of the obstacle spawner that adopts
// its generator.
void construirEscenaJuego1(rt::Scene& escena) {
    auto& engine = escena.engine();
    const Contenido juego = Contenido::cargar(engine, "juego1.json");
    const Contenido obst = juego.parte("obstaculos");
    const Contenido edif = juego.parte("edificios");
    const Contenido piso = juego.parte("piso");

    PartesMinijuego partes =
        construirMinijuego(escena, kMapa, juego.niveles("nivelesPuntaje", kNivelesPorDefecto),
                           "tituloJuego_1", "tutorial_1", juego.parte("zibucito"));

    // The camera fits the play area in any window shape; its rig stands back on tall screens, and
    // what is placed by depth in front of the camera keeps its place in the world.
    const Contenido camara = juego.parte("camara");
    // The framing works on the rig and the shake component sits on the camera below it, so each
    // has a transform of its own.
    auto& rig = escena.createObject("Camara");
    auto& encuadre = rig.addComponent<EncuadreJuego>();
    encuadre.centro = camara.vector3("centro", {0, 1.2f, 0});
    encuadre.ancho = camara.real("ancho", 13.0f, 1.0f, 200.0f);
    encuadre.alto = camara.real("alto", 13.5f, 1.0f, 200.0f);
    encuadre.distanciaMinima = camara.real("distancia", 13.0f, 1.0f, 200.0f);
    auto& cam = rig.addChild("Main Camera");
    cam.setTag(rt::Camera::kMainCameraTag);
    cam.addComponent<rt::Camera>(
        rt::CameraDef{.fieldOfView = camara.real("campoVision", 55.0f, 10.0f, 120.0f), .isMain = true});
    cam.addComponent<ControladorCameraShake>();
    // Called only once the framing fields are filled and the camera hangs on the rig, so it works
    // with the content's values and not the defaults.
    encuadre.encuadrar();
    // The depth of the play area without the extra distance of tall screens, since
    // PosicionSegunCamara adds distanciaExtra() itself.
    const float profundidad = encuadre.distanciaMinima;

    construirCielo(escena);

    auto& sonido = escena.createObject("ControladorSonidoJuego1").addComponent<ControladorSonidoJuego1>();
    const Contenido clips = Contenido::cargar(engine, "sonidos_juegos.json").parte("juego1");
    sonido.clipMusica1 = clips.clip("clipMusica1");
    sonido.clipSfxSaltar = clips.clip("clipSfxSaltar");
    sonido.clipSfxImpacto = clips.clip("clipSfxImpacto");
    sonido.clipVocesImpacto = clips.clip("clipVocesImpacto");

    construirEstrella(escena, juego.parte("estrella"));

    // The floor is the lower limit; the sky above the screen's top edge the upper one.
    const float suelo = piso.real("altura", -4.0f, -50.0f, 50.0f);
    auto& p = limite(escena, "Piso", etiquetas::kLimitePlayer, {80, 1, 10}, false);
    // The slab is 1 thick, so lowering its centre by 0.5 puts the top exactly at suelo: a height
    // of -4 gives a centre of -4.5.
    p.transform().position = {0, suelo - 0.5f, 0};
    rt::MeshRendererDef suelo3d;
    suelo3d.mesh = rt::MeshDesc::box({80, 1, 10});
    suelo3d.material = materialDe(piso.color("color", "#a8e6a1"), piso.texto("patron", "cuadros"), 0.05f);
    // 24 by 3 repeats over 80 by 10 units make each tile about 3.3 units both ways, so the pattern
    // is not stretched. Change it together with the slab's size.
    suelo3d.material.mainTextureScale = piso.vector2("repeticion", {24, 3});
    p.addComponent<rt::MeshRenderer>(suelo3d);
    // Scrolls the material of the renderer on its own object, so it belongs on the same object as
    // the floor's mesh.
    p.addComponent<ControladorPiso>();
    auto& calle = escena.createObject("Calle");
    malla(calle, "Acera", {0, suelo - 0.05f, -9.0f}, rt::MeshDesc::box({120, 0.1f, 12}),
          materialDe("#e8dff5", "", 0.05f));
    // Earth below the street, which tall screens show. It rises to just under the street's top and
    // stands a little in front of it: the street's pattern shows on the top only, where a side of
    // its slab would squeeze the whole street into the slab's height.
    const float frente = piso.real("frenteTierra", 0.4f, 0.0f, 10.0f);
    // With a height of 29 the centre 14.52 below suelo puts the top 0.02 under the street. In
    // depth the front ends at 5.4 by default, 0.4 before the street's edge at 5.
    malla(calle, "Tierra", {0, suelo - 0.02f - 14.5f, 5.0f + frente - 11.0f},
          rt::MeshDesc::box({120, 29.0f, 22}), materialDe(piso.color("colorTierra", "#8fd18a"), "", 0.02f));

    // The ceiling is the top of the play area, which a tall screen shows with sky above it.
    auto& techo = limite(escena, "Techo", etiquetas::kLimitePlayer, {80, 1, 10}, false);
    // The default offset of 0.5 makes up for half the slab's thickness: with a centre of 1.2 and a
    // height of 13.5 the underside lies at 7.95, right at the top of the play area.
    techo.transform().position = encuadre.centro + vec3(0, encuadre.alto * 0.5f, 0) +
                                 juego.parte("techo").vector3("desplazamiento", {0, 0.5f, 0});

    // Where the moving things are taken back: beyond the left edge, near and far.
    const vec3 fuera = juego.parte("limiteObstaculos").vector3("desplazamiento", {-3, 0, 0});
    // A trigger, so things pass into it and their own onTriggerEnter sends them back; 40 high to
    // catch them at whatever height they fly.
    auto& cerca = limite(escena, "LimiteObstaculos", etiquetas::kLimiteObstaculos, {1, 40, 8}, true);
    fijar(cerca, encuadre, true, false, false, profundidad, fuera);
    const float lejos = edif.real("distanciaCamara", 20.0f, 1.0f, 200.0f);
    // The buildings need a limit of their own because the view widens with depth, so at 20 the
    // left edge lies further out than at 13. Both boxes are 8 deep, and at these distances neither
    // reaches the other's traffic.
    auto& atras = limite(escena, "LimiteObstaculosFondo", etiquetas::kLimiteObstaculos, {1, 40, 8}, true);
    fijar(atras, encuadre, true, false, false, lejos, fuera);

    auto& gen = escena.createObject("ControladorGeneradorObstaculos1");
    // Stands 2.2 beyond the right edge by default, more than half the width of a column with its
    // cap, so obstacles start out of view.
    fijar(gen, encuadre, false, true, false, profundidad,
          obst.vector3("desplazamientoGenerador", {2.2f, -0.4f, 0}));
    auto& g = gen.addComponent<ControladorGeneradorObstaculos1>();
    g.plantillaObstaculos = &plantillaObstaculo(escena, obst);
    // The collectible rides on the newest obstacle: its spawner stands where they come from.
    if (partes.generador) partes.generador->gameObject().setParent(&gen, false);

    auto& genEd = escena.createObject("GeneradorEdificios");
    // Uses the same depth as the far limit, so the buildings meet it on their way left. The
    // default offset lowers the spawner 5.2 below the middle of the screen, and its height is the
    // buildings' ground line.
    fijar(genEd, encuadre, false, true, false, lejos,
          edif.vector3("desplazamientoGenerador", {4.0f, -5.2f, 0}));
    genEd.addComponent<GeneradorEdificios>().plantillaEdificios = plantillasEdificios(escena, edif);
}

// Hands over the builder function under the scene's name, not a finished scene.
void registrarEscenaJuego1(rt::Engine& engine) {
    engine.registerScene(kEscenaJuego1, construirEscenaJuego1);
}

}  // namespace zibu
