#include <benchmark/benchmark.h>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// Frames per second of the headless home scene over a simulated hour (216 000 frames at 1/60 s),
// timers, saves every 20 s and all.
void BM_EscenaPrincipalUnaHora(benchmark::State& state) {
    constexpr int kFrames = 60 * 60 * 60;
    for (auto _ : state) {
        state.PauseTiming();
        test::TempDir dir;
        rt::Log log(false);
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.contentFolder = ZIBU_CONTENT_DIR;
        rt::Engine engine(cfg, log);
        app::registrarEscenas(engine);
        engine.loadInitialScene(kEscenaPrincipal);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) engine.frame(1.0 / 60.0);
    }
    state.counters["frames_per_second"] = benchmark::Counter(
        static_cast<double>(kFrames) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_EscenaPrincipalUnaHora)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
