/*
 * Measures what one frame of a real drawn scene costs, in wall-clock time. The window opens first
 * because the engine takes its screen size from it, then each iteration adds one sample, and the
 * sorted samples become the reported counters.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/runtime/Engine.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// Frame time of the drawn home scene at 1280x720 offscreen (Mesa's software renderer): update,
// draw and swap, with the frame read back so the GPU work is inside the time.
void BM_EscenaPrincipalDibujada(benchmark::State& state) {
    // The final 1 replaces values already in the environment; both must be set before the window
    // opens.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Declared before the engine, so it is destroyed after the engine that uses its path.
    test::TempDir dir;
    rt::Log log(false);
    rt::DesktopWindow window(log);
    std::string error;
    if (!window.open(1280, 720, "Zibu bench", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    const auto size = window.drawableSize();
    cfg.screenWidth = size.x;
    cfg.screenHeight = size.y;
    rt::Engine engine(cfg, log);
    app::registrarEscenas(engine);
    engine.loadInitialScene(kEscenaPrincipal);
    std::vector<double> ms;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        engine.frame(1.0 / 60.0);
        window.render(engine);
        window.swap();
        benchmark::DoNotOptimize(window.lastFrame());
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        // With 120 samples this is index 60, the upper of the two middle values.
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
}
// The fixed count makes each run cover the same 120 steps, 2 s of game time.
BENCHMARK(BM_EscenaPrincipalDibujada)->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
