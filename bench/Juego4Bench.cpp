#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "bench/JuegoHeadless.hpp"
#include "core/Etiquetas.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game4/ControladorBaseLanzamisiles.hpp"
#include "minigames/game4/ControladorGeneradorCombustible.hpp"
#include "minigames/game4/ControladorPlayerJuego4.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

using namespace zibu;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// One headless frame of "Juego_4" with four missiles and fifteen cells out: the workload of the peer
// engine's `rover_full` scene. The score is held past the top threshold (four missiles may fly),
// launches come every 0.1 s and the cell timer runs at 8x instead of 2x (both timers are pushed on
// by the missing time each frame). The finger holds the screen half on the side of the nearest cell
// when that cell is more than 12 degrees off the nose. Hits by missiles and obstacles are felt (a
// missile goes back to its pool) but never end the run, and an empty tank is topped up.
void BM_Juego4FotogramaMisilesYCeldas(benchmark::State& state) {
    bench::JuegoHeadless juego;
    rt::Engine& engine = juego.engine;
    if (!juego.empezarMinijuego(kEscenaJuego4)) {
        state.SkipWithError("Juego_4 did not start");
        return;
    }
    rt::Scene& scene = *engine.activeScene();
    auto* menuP = scene.findFirst<ControladorMenuJuego>();
    auto* roverP = scene.findFirst<ControladorPlayerJuego4>();
    auto* baseP = scene.findFirst<ControladorBaseLanzamisiles>();
    auto* celdasP = scene.findFirst<ControladorGeneradorCombustible>();
    if (!menuP || !roverP || !baseP || !celdasP) {
        state.SkipWithError("Juego_4 lacks a piece");
        return;
    }
    auto& menu = *menuP;
    auto& base = *baseP;
    auto& rover = *roverP;
    auto& celdas = *celdasP;
    const int top = std::max(menu.nivelesPuntaje[5] + 1, 17);

    auto& input = engine.subsystem<rt::Input>();
    const float w = static_cast<float>(engine.screenWidth()), y = static_cast<float>(engine.screenHeight()) * 0.6f;
    const float dt = static_cast<float>(kFrame);
    bool apretado = false;
    // The nearest cell out, and on which side of the nose it lies.
    auto dedo = [&] {
        const rt::SceneObject& r = rover.gameObject();
        const glm::vec3 p = r.worldPosition();
        const glm::quat q = r.worldRotation();
        const glm::vec3 adelante = q * glm::vec3(0, 0, 1), arriba = q * glm::vec3(0, 1, 0);
        const rt::SceneObject* cerca = nullptr;
        float mejor = 1e9f;
        for (rt::SceneObject* c : scene.findWithTag(etiquetas::kPuntaje)) {
            if (!c->activeInHierarchy() || c == celdas.plantillaPuntaje) continue;
            const float d = glm::distance(c->worldPosition(), p);
            if (d < mejor) mejor = d, cerca = c;
        }
        int lado = 0;
        if (cerca) {
            glm::vec3 hacia = cerca->worldPosition() - p;
            hacia -= arriba * glm::dot(hacia, arriba);
            if (glm::length(hacia) > 1e-4f) {
                hacia = glm::normalize(hacia);
                const float angulo = glm::degrees(std::acos(std::clamp(glm::dot(hacia, adelante), -1.0f, 1.0f)));
                // The left half turns the rover about plus its up axis, towards cross(up, forward).
                if (angulo > 12.0f) lado = glm::dot(glm::cross(adelante, hacia), arriba) > 0.0f ? -1 : 1;
            }
        }
        if (lado == 0) {
            if (apretado) input.pushPointerButton(rt::PointerButton::Primary, false);
            apretado = false;
            return;
        }
        input.pushPointerMove(lado < 0 ? w * 0.25f : w * 0.75f, y);
        if (!apretado) input.pushPointerButton(rt::PointerButton::Primary, true);
        apretado = true;
    };
    std::int64_t golpes = 0;
    auto fotograma = [&] {
        menu.puntajeLocal = top;
        dedo();
        base.tiempoUltimoSpaw += 19.0f * dt;  // 2 s → 0.1 s
        celdas.tiempoUltimoSpaw += 6.0f * dt;  // 2x → 8x
        if (rover.cantidadEnergia < 5) rover.cantidadEnergia = 15;
        engine.frame(kFrame);
        if (menu.Perder()) {
            // Felt, never lost.
            ++golpes;
            menu.GameplayActivo(true);
            menu.Perder(false);
            menu.cancelInvoke("InvocarGameOver");
            if (rover.exploradorExplosion) rover.exploradorExplosion->setActive(false);
            if (rover.barraEnergiaObjeto) rover.barraEnergiaObjeto->setActive(true);
        }
    };
    for (int i = 0; i < 120; ++i) fotograma();

    double misiles = 0, celdasFuera = 0;
    std::int64_t n = 0;
    golpes = 0;
    for (auto _ : state) {
        fotograma();
        misiles += base.NumMisiles();
        celdasFuera += celdas.NumPuntajes();
        ++n;
    }
    if (n > 0) {
        state.counters["missiles"] = misiles / static_cast<double>(n);
        state.counters["cells"] = celdasFuera / static_cast<double>(n);
        state.counters["hitsPerMinute"] = 3600.0 * static_cast<double>(golpes) / static_cast<double>(n);
    }
}
BENCHMARK(BM_Juego4FotogramaMisilesYCeldas)->Unit(benchmark::kMicrosecond);

}  // namespace
