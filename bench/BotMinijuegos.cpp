// A seeded bot for minigames 2, 3 and 4. It plays whole games headless through the same script steps
// as `zibu --script` (a click on start, then pointer moves with the button held), deciding each
// frame from what it sees. In minigame 2 it keeps firing, slides under the nearest rock to shoot it,
// picks up the collectible, and dodges rocks and enemy shots by predicting where they cross the
// ship's line; in minigame 3 it plays as a person would: it judges where the bubble will come down,
// a little wrongly, acts a reaction time late with a finger of limited speed, and now and then looks
// away; in minigame 4 it holds the screen half that turns the rover off the line of a crystal or a
// missile close ahead, else towards the nearest fuel cell, a reaction time late. Each game's script is written out, so that the binary can replay it headless (`--size` the
// same) and show the same score.
//
//   zibu_bot [--game 2|3|4] [--games N] [--seed S] [--out DIR] [--skill casual|good|mixed] [--size WxH]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/Guion.hpp"
#include "app/Juego.hpp"
#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game3/ControladorBall.hpp"
#include "minigames/game3/ControladorPlayerJuego3.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr float kPixelesPorUnidad = 100.0f;  // the ship moves 0.01 units per pixel of finger
constexpr float kLimiteX = 4.0f;

struct Pantalla {
    int ancho = 1280, alto = 720;
};

struct Habilidad {
    int reaccion;      // frames between a look and the move it leads to
    float pasoMaximo;  // pixels of finger movement per frame
    float margen;      // extra clearance kept from a threat
    float ruido;       // spread of its misjudgement of where a threat crosses, in units
    float horizonte;   // seconds ahead it looks
};

// How good the player is, 0 casual to 1 good; "mixed" is anyone between the two.
float nivelDe(const std::string& nivel, std::mt19937& rng) {
    if (nivel == "casual") return 0.0f;
    if (nivel == "good") return 1.0f;
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(rng);
}

Habilidad habilidadDe(float k) {
    const Habilidad casual{14, 9.0f, 0.15f, 0.5f, 0.9f};
    const Habilidad bueno{5, 22.0f, 0.45f, 0.12f, 1.6f};
    if (k <= 0.0f) return casual;
    if (k >= 1.0f) return bueno;
    auto mezcla = [k](float a, float b) { return a + (b - a) * k; };
    return {static_cast<int>(std::lround(mezcla(14.0f, 5.0f))), mezcla(9.0f, 22.0f), mezcla(0.15f, 0.45f),
            mezcla(0.5f, 0.12f), mezcla(0.9f, 1.6f)};
}

// Minigame 3, as a person keeps the bubble up: they judge where it will come down on the float's
// line, bouncing it off the walls and the ceiling in their head but not off the balloons, and are
// off by a share of the path it still has to go, so the guess sharpens as it comes near. They act on
// what they saw a reaction time ago, their finger has a top speed and needs a moment to take a new
// grip at the screen's edge, they leave small errors alone, and now and then they look away.
struct Pulso3 {
    int reaccion;      // frames from a look to the move it leads to (60 a second)
    float pasoMaximo;  // pixels of finger movement a frame
    float ruido;       // spread of the misjudgement, as a share of the bubble's path still to go
    float horizonte;   // seconds of the bubble's path ahead they can follow; beyond, they trail it
    float tolerancia;  // units off the guessed spot they do not bother to correct
    float despiste;    // chance, each time the bubble turns, of looking away
};

Pulso3 pulsoDe(float k) {
    const Pulso3 casual{17, 16.0f, 0.12f, 0.7f, 0.6f, 0.05f};
    const Pulso3 bueno{10, 30.0f, 0.05f, 1.8f, 0.3f, 0.012f};
    auto mezcla = [k](float a, float b) { return a + (b - a) * k; };
    return {static_cast<int>(std::lround(mezcla(17.0f, 10.0f))),
            mezcla(casual.pasoMaximo, bueno.pasoMaximo),
            mezcla(casual.ruido, bueno.ruido),
            mezcla(casual.horizonte, bueno.horizonte),
            mezcla(casual.tolerancia, bueno.tolerancia),
            mezcla(casual.despiste, bueno.despiste)};
}

// Where the bubble's centre turns: the inner faces of the walls and the ceiling, and the float's top.
struct Arena3 {
    float izquierda = -13.1f, derecha = 13.1f, techo = 6.5f, linea = -3.65f;
};

Arena3 arenaDe(rt::Scene& escena, float radio, const rt::SceneObject& flotador) {
    Arena3 a;
    auto caja = [&escena](const char* nombre, glm::vec3& centro, glm::vec3& medio) {
        rt::SceneObject* o = escena.find(nombre);
        const auto* c = o ? o->getComponent<rt::BoxCollider>() : nullptr;
        if (!c) return false;
        centro = o->worldPosition();
        medio = c->size() * 0.5f;
        return true;
    };
    glm::vec3 c, m;
    if (caja("ParedIzquierda", c, m)) a.izquierda = c.x + m.x + radio;
    if (caja("ParedDerecha", c, m)) a.derecha = c.x - m.x - radio;
    if (caja("Techo", c, m)) a.techo = c.y - m.y - radio;
    const auto* f = flotador.getComponent<rt::BoxCollider>();
    a.linea = flotador.worldPosition().y + (f ? f->size().y * 0.5f : 0.45f) + radio;
    return a;
}

struct Caida {
    float x, segundos, camino;
    int rebotes;  // off the walls and the ceiling on the way
};

// Where and when a bubble at p flying at v reaches the float's line, off the walls and the ceiling.
std::optional<Caida> caida(glm::vec2 p, glm::vec2 v, const Arena3& a) {
    const float rapidez = glm::length(v);
    if (!(rapidez > 0.1f)) return std::nullopt;
    constexpr float kNunca = 1e30f;
    float t = 0.0f;
    for (int rebote = 0; rebote < 16; ++rebote) {
        const float tx = v.x > 0 ? (a.derecha - p.x) / v.x : v.x < 0 ? (a.izquierda - p.x) / v.x : kNunca;
        const float ty = v.y > 0 ? (a.techo - p.y) / v.y : v.y < 0 ? (a.linea - p.y) / v.y : kNunca;
        if (v.y < 0 && ty <= tx) {
            const float dt = std::max(ty, 0.0f);
            t += dt;
            return Caida{p.x + v.x * dt, t, t * rapidez, rebote};
        }
        const float dt = std::max(std::min(tx, ty), 0.0f);
        p += v * dt;
        t += dt;
        if (tx < ty)
            v.x = -v.x;
        else
            v.y = -v.y;
    }
    return std::nullopt;
}

float radioMundo(const rt::SceneObject& o) {
    const auto* esfera = o.getComponent<rt::SphereCollider>();
    if (!esfera) return 0.5f;
    const glm::mat4 m = o.worldMatrix();
    const float s =
        std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
    return esfera->radius() * s;
}

struct Partida {
    int puntaje = 0;
    int zibucitos = 0;
    double segundos = 0.0;
    std::string causa;  // minigame 4: what ended it (the fuel, or the nearest threat's name)
    json guion = json::array();
};

Partida jugar(int juego, unsigned semilla, float nivel, const Pantalla& pantalla) {
    const Habilidad h = habilidadDe(nivel);
    const Pulso3 p3 = pulsoDe(nivel);
    const int anchoPantalla = pantalla.ancho;
    test::TempDir dir;
    rt::Log log(false);
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    cfg.seed = semilla;
    cfg.screenWidth = pantalla.ancho;
    cfg.screenHeight = pantalla.alto;
    rt::Engine engine(cfg, log);
    app::registrarEscenas(engine);
    Partida out;
    if (!engine.loadInitialScene(escenaJuego(juego))) return out;

    std::mt19937 rng(semilla * 7919u + 17u);
    std::normal_distribution<float> ruido(0.0f, h.ruido);

    std::map<const rt::SceneObject*, glm::vec3> antes;
    std::map<const rt::SceneObject*, float> error;  // its standing misjudgement of each threat
    std::vector<float> objetivos;                   // decisions waiting for the reaction time
    float dedoX = anchoPantalla * 0.5f, dedoY = 160.0f;
    if (juego == 4) dedoY = static_cast<float>(pantalla.alto) * 0.6f;  // clear of the buttons at the top
    bool pulsado = false;
    bool empezado = false;

    auto paso = [&](json p) {
        p["t"] = engine.clock().realtime;
        out.guion.push_back(p);
        auto lectura = app::leerGuion(json::array({p}).dump());
        app::Reproductor(std::move(lectura.pasos)).avanzar(engine, engine.clock().realtime);
    };
    // The finger slides the player toward where it decided to go `h.reaccion` frames ago (`porUnidad`
    // pixels of finger a scene unit), at most `h.pasoMaximo` pixels a frame, held down all along.
    auto seguir = [&](float destino, float x, float porUnidad) {
        objetivos.push_back(destino);
        const std::size_t r = static_cast<std::size_t>(h.reaccion);
        const float objetivo = objetivos.size() > r ? objetivos[objetivos.size() - 1 - r] : x;
        const float dx = std::clamp((objetivo - x) * porUnidad, -h.pasoMaximo, h.pasoMaximo);
        if (!pulsado) {
            paso({{"pointer", {dedoX, dedoY}}, {"button", "down"}});
            pulsado = true;
        } else if (std::abs(dx) >= 1.0f) {
            // A finger at the screen's edge is lifted and put back in the middle.
            if (dedoX + dx < 20.0f || dedoX + dx > anchoPantalla - 20.0f) {
                paso({{"pointer", {dedoX, dedoY}}, {"button", "up"}});
                dedoX = anchoPantalla * 0.5f;
                pulsado = false;
            } else {
                dedoX += std::round(dx);
                paso({{"pointer", {dedoX, dedoY}}, {"button", "move"}});
            }
        }
    };

    // Minigame 3's player (see Pulso3): what they make of the bubble's current path, whether they
    // are looking, and where their finger is.
    std::normal_distribution<float> normal(0.0f, 1.0f);
    std::uniform_real_distribution<float> azar(0.0f, 1.0f);
    glm::vec2 rumbo{0.0f};
    float sesgo = 0.0f, ultimoDestino = 0.0f;
    int distraido = 0, agarre = 0;
    auto jugar3 = [&]() {
        rt::Scene& escena = *engine.activeScene();
        auto* ball = escena.findFirst<ControladorBall>();
        auto* jugador = escena.findFirst<ControladorPlayerJuego3>();
        if (!ball || !jugador) return false;
        const rt::SceneObject& flotador = jugador->gameObject();
        const glm::vec3 fl = flotador.worldPosition();
        const glm::vec3 b = ball->gameObject().worldPosition();
        const glm::vec3 v = ball->rbBall ? ball->rbBall->velocity() : glm::vec3(0);
        float destino = ultimoDestino;
        if (!ball->movimiento) {
            destino = fl.x;
        } else {
            const glm::vec2 ahora = glm::length(glm::vec2(v)) > 0.1f ? glm::normalize(glm::vec2(v)) : rumbo;
            if (glm::dot(ahora, rumbo) < 0.995f) {
                // The bubble turned: a fresh judgement of its new path, and maybe a look away.
                sesgo = normal(rng);
                if (azar(rng) < p3.despiste)
                    distraido =
                        p3.reaccion + static_cast<int>(azar(rng) * 2.0f * static_cast<float>(p3.reaccion));
            }
            rumbo = ahora;
            const auto* esfera = ball->esferaCollider;
            const Arena3 arena = arenaDe(escena, esfera ? esfera->radius() : 0.5f, flotador);
            const auto c = caida({b.x, b.y}, {v.x, v.y}, arena);
            if (distraido > 0)
                --distraido;
            else if (c && c->segundos <= p3.horizonte)
                // A bounce on the way is harder to judge than a straight fall.
                destino =
                    c->x + sesgo * p3.ruido * c->camino * (1.0f + 0.5f * static_cast<float>(c->rebotes));
            else
                // Too far ahead to judge: they keep up with it, as the eye leads a moving thing.
                destino = b.x + v.x * static_cast<float>(p3.reaccion) * static_cast<float>(kFrame);
        }
        ultimoDestino = destino;
        // Near a wall they shove the float right against it, leaving the bubble no gap to fall through.
        const float alcance = ControladorPlayerJuego3::kLimiteX;
        if (std::abs(destino) > alcance - 1.5f) destino = std::copysign(alcance, destino);
        objetivos.push_back(destino);
        const std::size_t r = static_cast<std::size_t>(p3.reaccion);
        const float objetivo = objetivos.size() > r ? objetivos[objetivos.size() - 1 - r] : fl.x;
        if (agarre > 0) {
            // A new grip: the finger is on its way back to the middle of the screen.
            if (--agarre == 0) {
                dedoX = static_cast<float>(anchoPantalla) * 0.5f;
                paso({{"pointer", {dedoX, dedoY}}, {"button", "down"}});
                pulsado = true;
            }
            return true;
        }
        if (!pulsado) {
            paso({{"pointer", {dedoX, dedoY}}, {"button", "down"}});
            pulsado = true;
            return true;
        }
        if (std::abs(objetivo - fl.x) < p3.tolerancia && std::abs(objetivo) < alcance) return true;
        // The float moves 0.02 units per pixel; a finger overshoots or falls short a little.
        float dx = std::clamp((objetivo - fl.x) * 50.0f, -p3.pasoMaximo, p3.pasoMaximo);
        dx = std::round(dx * (1.0f + 0.1f * normal(rng)));
        if (std::abs(dx) < 1.0f) return true;
        if (dedoX + dx < 20.0f || dedoX + dx > static_cast<float>(anchoPantalla) - 20.0f) {
            paso({{"pointer", {dedoX, dedoY}}, {"button", "up"}});
            pulsado = false;
            agarre = std::max(2, p3.reaccion / 2);
            return true;
        }
        dedoX += dx;
        paso({{"pointer", {dedoX, dedoY}}, {"button", "move"}});
        return true;
    };

    // Minigame 4's player: which half of the screen they hold (-1 left, 0 none, +1 right), decided
    // from what they saw a reaction time ago. A threat is anything tagged as one (crystals, missiles)
    // within reach ahead and near the rover's line; they turn away from the nearest, else towards
    // the nearest fuel cell once it is more than a few degrees off the nose.
    std::vector<int> lados;
    auto jugar4 = [&]() {
        rt::Scene& escena = *engine.activeScene();
        auto* rover = escena.findFirst<ControladorPlayerJuego4>();
        auto* celdas = escena.findFirst<ControladorGeneradorCombustible>();
        if (!rover) return false;
        const rt::SceneObject& r = rover->gameObject();
        const glm::vec3 p = r.worldPosition();
        const glm::quat q = r.worldRotation();
        const glm::vec3 adelante = q * glm::vec3(0, 0, 1), arriba = q * glm::vec3(0, 1, 0);
        // They picture the rover's path over the next second or so for each choice (left, straight,
        // right) on the planet's sphere, the turn rate easing towards what the hold gives, and take
        // the one that keeps clearest of every threat; among the safe ones, one that runs over a cell,
        // else the turn towards the cell they head for. Better players look further ahead and keep
        // wider margins.
        const float rapidez = rover->rb ? glm::length(rover->rb->velocity()) : 3.8f;
        const float giroAhora = rover->rb ? glm::dot(rover->rb->angularVelocity(), arriba) : 0.0f;
        const float horizonte = 0.9f + 0.7f * nivel, margen = 1.6f + 0.8f * nivel;
        struct Amenaza {
            glm::vec3 p;
            float r;
        };
        std::vector<Amenaza> amenazas;
        for (rt::SceneObject* o : escena.findWithTag(etiquetas::kObstaculoPlayer))
            if (o->activeInHierarchy() && glm::distance(o->worldPosition(), p) < rapidez * horizonte + 4.0f)
                amenazas.push_back({o->worldPosition(), radioMundo(*o)});
        std::vector<glm::vec3> metas;
        if (celdas)
            for (rt::SceneObject* c : escena.findWithTag(etiquetas::kPuntaje))
                if (c->activeInHierarchy() && c != celdas->plantillaPuntaje) metas.push_back(c->worldPosition());
        const float radio = glm::length(p);
        // The cell they head for: the nearest, counting a cell behind as farther (a turn costs time),
        // and on which side of the nose it lies, once it is more than a few degrees off.
        int haciaCelda = 0;
        float mejorCosto = 1e9f;
        for (const glm::vec3& m : metas) {
            glm::vec3 hacia = m - p;
            const float d = glm::length(hacia);
            hacia -= arriba * glm::dot(hacia, arriba);
            if (glm::length(hacia) < 1e-4f) continue;
            hacia = glm::normalize(hacia);
            const float coseno = std::clamp(glm::dot(hacia, adelante), -1.0f, 1.0f);
            const float costo = d + 4.0f * (1.0f - coseno);
            if (costo < mejorCosto) {
                mejorCosto = costo;
                const float angulo = glm::degrees(std::acos(coseno));
                // Left of the nose is about plus up: cross(forward, toward) points up.
                haciaCelda = angulo <= 12.0f ? 0 : (glm::dot(glm::cross(adelante, hacia), arriba) > 0.0f ? -1 : 1);
            }
        }
        int lado = 0;
        float mejorHolgura = -1e9f, mejorMeta = 1e9f;
        for (int opcion : {0, -1, 1}) {
            // It moves where it is going, which at speed is not quite where its nose points.
            glm::vec3 en = p, f = adelante;
            if (rover->rb && rapidez > 1.0f) {
                const glm::vec3 v = rover->rb->velocity() - arriba * glm::dot(rover->rb->velocity(), arriba);
                if (glm::length(v) > 0.5f) f = glm::normalize(v);
            }
            const float giroMeta = 0.65f * (rover->habilidadActiva ? 1.5f : 1.0f);
            float w = giroAhora, holguraMin = 1e9f, meta = 1e9f;
            const float dtVista = 1.0f / 30.0f;
            for (float t = 0.0f; t < horizonte; t += dtVista) {
                // Holding the left half turns it about plus up, the right half about minus up.
                w += (-static_cast<float>(opcion) * giroMeta - w) * std::min(1.0f, 1.2f * dtVista);
                const glm::vec3 n = glm::normalize(en);
                f = glm::normalize(glm::angleAxis(w * dtVista, n) * f);
                en = glm::angleAxis(rapidez * dtVista / radio, glm::normalize(glm::cross(f, n))) * en;
                f = glm::normalize(f - glm::normalize(en) * glm::dot(f, glm::normalize(en)));
                for (const Amenaza& a : amenazas)
                    holguraMin = std::min(holguraMin, glm::distance(en, a.p) - a.r - 1.0f);  // the rover is about 1 long each way
                // How near the path comes to a cell, a near pass counting a little less the later it is.
                for (const glm::vec3& m : metas) meta = std::min(meta, glm::distance(en, m) + 0.5f * t);
            }
            const float holgura = std::min(holguraMin, margen);  // clear enough is clear enough
            // Among equally safe choices: one that runs over a cell soon, else the turn towards their cell.
            if (meta > 1.2f) meta = opcion == haciaCelda ? 1.5f : 2.0f;
            if (holgura > mejorHolgura + 0.05f || (std::abs(holgura - mejorHolgura) <= 0.05f && meta < mejorMeta - 0.01f)) {
                mejorHolgura = holgura;
                mejorMeta = meta;
                lado = opcion;
            }
        }
        if (distraido > 0) {
            --distraido;
            lado = lados.empty() ? 0 : lados.back();
        } else if (azar(rng) < 0.004f * (1.0f - nivel)) {
            distraido = 20 + static_cast<int>(azar(rng) * 40.0f);
        }
        lados.push_back(lado);
        const std::size_t demora = static_cast<std::size_t>(h.reaccion);
        const int ahora = lados.size() > demora ? lados[lados.size() - 1 - demora] : 0;
        if (ahora == 0) {
            if (pulsado) paso({{"pointer", {dedoX, dedoY}}, {"button", "up"}});
            pulsado = false;
            return true;
        }
        const float x = static_cast<float>(anchoPantalla) * (ahora < 0 ? 0.25f : 0.75f);
        if (!pulsado || x != dedoX) {
            if (pulsado) paso({{"pointer", {dedoX, dedoY}}, {"button", "up"}});
            dedoX = x;
            paso({{"pointer", {dedoX, dedoY}}, {"button", "down"}});
            pulsado = true;
        }
        return true;
    };

    for (int f = 0; f < 60 * 600; ++f) {
        rt::Scene& escena = *engine.activeScene();
        auto* menu = escena.findFirst<ControladorMenuJuego>();
        if (!menu) break;
        if (menu->Perder()) {
            if (juego == 4)
                if (auto* rover = escena.findFirst<ControladorPlayerJuego4>()) {
                    out.causa = rover->cantidadEnergia <= 0 ? "fuel" : "?";
                    float cerca = 4.0f;
                    for (rt::SceneObject* o : escena.findWithTag(etiquetas::kObstaculoPlayer)) {
                        const float d = glm::distance(o->worldPosition(), rover->gameObject().worldPosition());
                        if (out.causa != "fuel" && o->activeInHierarchy() && d < cerca) {
                            cerca = d;
                            out.causa = o->name();
                        }
                    }
                }
            out.puntaje = menu->PuntajeLocal();
            out.zibucitos = menu->ZibucitoLocal();
            out.segundos = engine.clock().realtime;
            break;
        }
        if (!empezado && f == 30) {
            paso({{"click", "IniciarJuego"}});
            empezado = true;
        } else if (empezado && menu->GameplayActivo() && juego == 3) {
            if (!jugar3()) break;
        } else if (empezado && menu->GameplayActivo() && juego == 4) {
            if (!jugar4()) break;
        } else if (empezado && menu->GameplayActivo()) {
            rt::SceneObject* nave = escena.find("Player");
            if (!nave) break;
            const glm::vec3 n = nave->worldPosition();
            // What crosses the ship's line soon, and where.
            float mejor = n.x, mejorCosto = 1e30f;
            struct Cruce {
                float x, radio, t;
            };
            std::vector<Cruce> cruces;
            float blancoX = n.x, blancoZ = 1e30f;
            bool hayZibucito = false;
            float zibucitoX = 0.0f;
            for (rt::SceneObject* o : escena.findWithTag(etiquetas::kObstaculoPlayer)) {
                const glm::vec3 p = o->worldPosition();
                auto it = antes.find(o);
                const glm::vec3 v =
                    it == antes.end() ? glm::vec3(0) : (p - it->second) / static_cast<float>(kFrame);
                antes[o] = p;
                if (!error.count(o)) error[o] = ruido(rng);
                const float r = radioMundo(*o);
                if (p.z > n.z - r && p.z < blancoZ && std::abs(p.x) < kLimiteX + 1.0f &&
                    o->getComponent<rt::SphereCollider>() && v.z < -0.5f && r > 0.3f) {
                    blancoZ = p.z;
                    blancoX = p.x;
                }
                if (v.z >= -0.05f) continue;
                const float t = (n.z - p.z) / v.z;
                if (t < -0.2f || t > h.horizonte) continue;
                cruces.push_back({p.x + v.x * std::max(t, 0.0f) + error[o], r, t});
            }
            for (rt::SceneObject* z : escena.findWithTag(etiquetas::kZibucito)) {
                hayZibucito = true;
                zibucitoX = z->worldPosition().x;
            }
            for (float c = -kLimiteX; c <= kLimiteX + 1e-3f; c += 0.25f) {
                float costo = 0.05f * std::abs(c - n.x);
                for (const auto& k : cruces) {
                    const float holgura = std::abs(k.x - c) - (k.radio + 0.8f + h.margen);
                    if (holgura < 0.0f) costo += 100.0f * (1.0f - holgura) / (0.2f + std::max(k.t, 0.0f));
                }
                costo += 0.3f * std::abs(c - (hayZibucito ? zibucitoX : blancoX));
                if (costo < mejorCosto) {
                    mejorCosto = costo;
                    mejor = c;
                }
            }
            seguir(mejor, n.x, kPixelesPorUnidad);
        }
        engine.frame(kFrame);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int partidas = 20, juego = 2;
    unsigned semilla = 1;
    std::string carpeta = "bot-minijuegos", nivel = "mixed";
    Pantalla pantalla;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        if (a == "--game")
            juego = std::atoi(v.c_str());
        else if (a == "--games")
            partidas = std::max(1, std::atoi(v.c_str()));
        else if (a == "--seed")
            semilla = static_cast<unsigned>(std::strtoul(v.c_str(), nullptr, 10));
        else if (a == "--out")
            carpeta = v;
        else if (a == "--skill")
            nivel = v;
        else if (a == "--size") {
            int w = 0, h = 0;
            if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 100 || h < 100) {
                std::fprintf(stderr, "zibu_bot: --size takes WxH\n");
                return 2;
            }
            pantalla = {w, h};
        } else {
            std::fprintf(stderr, "zibu_bot: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (juego < 2 || juego > 4) {
        std::fprintf(stderr, "zibu_bot: --game takes 2, 3 or 4\n");
        return 2;
    }
    std::filesystem::create_directories(carpeta);
    std::mt19937 rng(semilla);
    std::vector<int> puntajes;
    for (int g = 0; g < partidas; ++g) {
        const unsigned s = semilla + static_cast<unsigned>(g);
        const float k = nivelDe(nivel, rng);
        const Habilidad h = habilidadDe(k);
        Partida p = jugar(juego, s, k, pantalla);
        const std::string archivo =
            carpeta + "/juego" + std::to_string(juego) + "_seed" + std::to_string(s) + ".json";
        std::ofstream(archivo) << p.guion.dump(1) << "\n";
        const int reaccion = juego == 3 ? pulsoDe(k).reaccion : h.reaccion;
        const float pasoMaximo = juego == 3 ? pulsoDe(k).pasoMaximo : h.pasoMaximo;
        std::printf(
            "seed=%u skill=%.2f reaction=%d step=%.0f score=%d collectibles=%d seconds=%.1f%s%s script=%s\n", s,
            static_cast<double>(k), reaccion, static_cast<double>(pasoMaximo), p.puntaje, p.zibucitos,
            p.segundos, p.causa.empty() ? "" : " end=", p.causa.c_str(), archivo.c_str());
        puntajes.push_back(p.puntaje);
    }
    std::sort(puntajes.begin(), puntajes.end());
    std::printf("scores:");
    for (int s : puntajes) std::printf(" %d", s);
    std::printf("\nmin=%d median=%d max=%d\n", puntajes.front(), puntajes[puntajes.size() / 2],
                puntajes.back());
    return 0;
}
