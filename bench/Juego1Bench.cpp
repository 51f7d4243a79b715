#include <benchmark/benchmark.h>

#include "bench/JuegoHeadless.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game1/ControladorGeneradorObstaculos1.hpp"
#include "minigames/game1/GeneradorEdificios.hpp"
#include "minigames/game1/Player_juego_1.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/Engine.hpp"

using namespace zibu;

namespace {

// One headless frame of "Juego_1" in play with both pools at their limits: the top level, where
// obstacles come every 0.4 s and the limit of 15 binds as they are recycled, and 20 buildings.
void BM_Juego1FotogramaPoolsLlenos(benchmark::State& state) {
    bench::JuegoHeadless juego;
    rt::Engine& engine = juego.engine;
    if (!juego.empezarMinijuego(kEscenaJuego1)) {
        state.SkipWithError("Juego_1 did not start");
        return;
    }
    rt::Scene& scene = *engine.activeScene();
    auto& menu = *scene.findFirst<ControladorMenuJuego>();
    // Just past the top threshold: the collectible is offered at the threshold itself, not here.
    const int top = menu.nivelesPuntaje[5] + 1;
    menu.puntajeLocal = top;
    // The star hovers in its body, untouchable, so the game goes on; the buildings' far limit is off
    // so that all twenty stay out.
    auto* star = scene.find("Player");
    star->getComponent<Player_juego_1>()->setEnabled(false);
    star->getComponent<rt::Rigidbody>()->setUseGravity(false);
    scene.find("LimiteObstaculosFondo")->setActive(false);
    for (int i = 0; i < 60 * 25; ++i) engine.frame(1.0 / 60.0);
    auto& obstacles = *scene.findFirst<ControladorGeneradorObstaculos1>();
    auto& buildings = *scene.findFirst<GeneradorEdificios>();
    if (buildings.NumObstaculos() != 20 || obstacles.NumObstaculos() < 14) {
        state.SkipWithError("the pools did not fill up");
        return;
    }
    for (auto _ : state) {
        menu.puntajeLocal = top;
        engine.frame(1.0 / 60.0);
    }
    state.counters["obstacles"] = obstacles.NumObstaculos();
    state.counters["buildings"] = buildings.NumObstaculos();
}
BENCHMARK(BM_Juego1FotogramaPoolsLlenos)->Unit(benchmark::kMicrosecond);

}  // namespace
