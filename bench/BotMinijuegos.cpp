// A seeded bot for minigames 2 and 3. It plays whole games headless through the same script steps
// as `zibu --script` (a click on start, then pointer moves with the button held), deciding each
// frame from what it sees. In minigame 2 it keeps firing, slides under the nearest rock to shoot it,
// picks up the collectible, and dodges rocks and enemy shots by predicting where they cross the
// ship's line; in minigame 3 it slides the float under where the ball will come down. Each game's
// script is written out, so that the binary can replay it and show the same score.
//
//   zibu_bot [--game 2|3] [--games N] [--seed S] [--out DIR] [--skill casual|good|mixed]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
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
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kAncho = 1280, kAlto = 720;
constexpr float kPixelesPorUnidad = 100.0f;  // the ship moves 0.01 units per pixel of finger
constexpr float kLimiteX = 4.0f;
constexpr float kLimiteTablero = 13.1f;  // minigame 3: where the ball's centre turns at the side walls

struct Habilidad {
    int reaccion;      // frames between a look and the move it leads to
    float pasoMaximo;  // pixels of finger movement per frame
    float margen;      // extra clearance kept from a threat
    float ruido;       // spread of its misjudgement of where a threat crosses, in units
    float horizonte;   // seconds ahead it looks
};

Habilidad habilidadDe(const std::string& nivel, std::mt19937& rng) {
    std::uniform_real_distribution<float> u(0.0f, 1.0f);
    const Habilidad casual{14, 9.0f, 0.15f, 0.5f, 0.9f};
    const Habilidad bueno{5, 22.0f, 0.45f, 0.12f, 1.6f};
    if (nivel == "casual") return casual;
    if (nivel == "good") return bueno;
    // Anyone between the two.
    const float k = u(rng);
    auto mezcla = [k](float a, float b) { return a + (b - a) * k; };
    return {static_cast<int>(std::lround(mezcla(14.0f, 5.0f))), mezcla(9.0f, 22.0f), mezcla(0.15f, 0.45f),
            mezcla(0.5f, 0.12f), mezcla(0.9f, 1.6f)};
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
    json guion = json::array();
};

Partida jugar(int juego, unsigned semilla, const Habilidad& h) {
    test::TempDir dir;
    rt::Log log(false);
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    cfg.seed = semilla;
    cfg.screenWidth = kAncho;
    cfg.screenHeight = kAlto;
    rt::Engine engine(cfg, log);
    app::registrarEscenas(engine);
    Partida out;
    if (!engine.loadInitialScene(escenaJuego(juego))) return out;

    std::mt19937 rng(semilla * 7919u + 17u);
    std::normal_distribution<float> ruido(0.0f, h.ruido);

    std::map<const rt::SceneObject*, glm::vec3> antes;
    std::map<const rt::SceneObject*, float> error;  // its standing misjudgement of each threat
    std::vector<float> objetivos;                   // decisions waiting for the reaction time
    float dedoX = kAncho * 0.5f, dedoY = 160.0f;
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
            if (dedoX + dx < 20.0f || dedoX + dx > kAncho - 20.0f) {
                paso({{"pointer", {dedoX, dedoY}}, {"button", "up"}});
                dedoX = kAncho * 0.5f;
                pulsado = false;
            } else {
                dedoX += std::round(dx);
                paso({{"pointer", {dedoX, dedoY}}, {"button", "move"}});
            }
        }
    };

    for (int f = 0; f < 60 * 600; ++f) {
        rt::Scene& escena = *engine.activeScene();
        auto* menu = escena.findFirst<ControladorMenuJuego>();
        if (!menu) break;
        if (menu->Perder()) {
            out.puntaje = menu->PuntajeLocal();
            out.zibucitos = menu->ZibucitoLocal();
            out.segundos = engine.clock().realtime;
            break;
        }
        if (!empezado && f == 30) {
            paso({{"click", "IniciarJuego"}});
            empezado = true;
        } else if (empezado && menu->GameplayActivo() && juego == 3) {
            // Minigame 3: under the ball's landing point on the float's line, bouncing off the sides.
            auto* ball = escena.findFirst<ControladorBall>();
            auto* jugador3 = escena.findFirst<ControladorPlayerJuego3>();
            rt::SceneObject* flotador = jugador3 ? &jugador3->gameObject() : nullptr;
            if (!ball || !flotador) break;
            const glm::vec3 b = ball->gameObject().worldPosition();
            const glm::vec3 v = ball->rbBall ? ball->rbBall->velocity() : glm::vec3(0);
            const glm::vec3 fl = flotador->worldPosition();
            float destino = b.x;
            if (v.y < -0.1f) {
                float x = b.x + v.x * (fl.y - b.y) / v.y;
                const float borde = kLimiteTablero;
                for (int k = 0; k < 4 && std::abs(x) > borde; ++k) x = x > 0 ? 2 * borde - x : -2 * borde - x;
                destino = x + error[&ball->gameObject()];
            }
            if (!error.count(&ball->gameObject())) error[&ball->gameObject()] = ruido(rng);
            // The float moves 0.02 units per pixel.
            seguir(destino, fl.x, 50.0f);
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
        else {
            std::fprintf(stderr, "zibu_bot: unknown option %s\n", a.c_str());
            return 2;
        }
    }
    if (juego != 2 && juego != 3) {
        std::fprintf(stderr, "zibu_bot: --game takes 2 or 3\n");
        return 2;
    }
    std::filesystem::create_directories(carpeta);
    std::mt19937 rng(semilla);
    std::vector<int> puntajes;
    for (int g = 0; g < partidas; ++g) {
        const unsigned s = semilla + static_cast<unsigned>(g);
        const Habilidad h = habilidadDe(nivel, rng);
        Partida p = jugar(juego, s, h);
        const std::string archivo =
            carpeta + "/juego" + std::to_string(juego) + "_seed" + std::to_string(s) + ".json";
        std::ofstream(archivo) << p.guion.dump(1) << "\n";
        std::printf("seed=%u reaction=%d step=%.0f score=%d collectibles=%d seconds=%.1f script=%s\n", s,
                    h.reaccion, static_cast<double>(h.pasoMaximo), p.puntaje, p.zibucitos, p.segundos,
                    archivo.c_str());
        puntajes.push_back(p.puntaje);
    }
    std::sort(puntajes.begin(), puntajes.end());
    std::printf("scores:");
    for (int s : puntajes) std::printf(" %d", s);
    std::printf("\nmin=%d median=%d max=%d\n", puntajes.front(), puntajes[puntajes.size() / 2],
                puntajes.back());
    return 0;
}
