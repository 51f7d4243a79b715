#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// Drawn frames at 1280x720 in a window (offscreen under Mesa's software renderer), each against the
// floor: a clear and one triangle drawn on the same path into the same window, in the same run.
// Run pinned, as a small machine has it: `taskset -c 0,1 ./build/bench/zibu_bench
// --benchmark_filter=FotogramaDibujado`; the renderer gets as many threads as the process has cores.
constexpr double kFrame = 1.0 / 60.0;
constexpr int kFrames = 40;

enum class Vista { Casa, Tienda, Juego1, Juego2, Juego3, Juego4 };

int coresAllowed() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 0;
}

bool clic(rt::Engine& engine, const std::string& control) {
    auto& ui = engine.subsystem<rt::UISystem>();
    auto* c = ui.findControl(control);
    return c && ui.click(*c);
}

void frames(rt::Engine& engine, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) engine.frame(kFrame);
}

// Brings the scene to the moment measured, headless-fast (nothing drawn); false if it did not get there.
bool preparar(rt::Engine& engine, Vista v) {
    if (v == Vista::Casa || v == Vista::Tienda) {
        if (!engine.loadInitialScene(kEscenaPrincipal)) return false;
        frames(engine, 0.3);
        if (!clic(engine, "BotonPressStart")) return false;
        frames(engine, 6.0);
        if (v == Vista::Tienda) {
            if (!clic(engine, "BotonTienda")) return false;
            frames(engine, 1.5);
        }
        return true;
    }
    const std::string* escenas[] = {&kEscenaJuego1, &kEscenaJuego2, &kEscenaJuego3, &kEscenaJuego4};
    const auto& escena = *escenas[static_cast<int>(v) - static_cast<int>(Vista::Juego1)];
    if (!engine.loadInitialScene(escena)) return false;
    frames(engine, 0.5);
    if (!clic(engine, "IniciarJuego")) return false;
    frames(engine, 2.0);
    return true;
}

// CPU time of every thread of the process (the renderer's too): what a frame costs on a machine
// whose other work would make the wall clock lie.
double processCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

double median(std::vector<double> ms) {
    if (ms.empty()) return 0.0;
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

void BM_FotogramaDibujado(benchmark::State& state, Vista vista) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int cores = coresAllowed();
    if (cores > 0) setenv("LP_NUM_THREADS", std::to_string(cores).c_str(), 0);
    test::TempDir dir;
    rt::Log log(false);
    rt::DesktopWindow window(log);
    std::string error;
    rt::DesktopWindowDef def;
    def.width = 1280;
    def.height = 720;
    def.vsync = false;
    if (!window.open(def, error)) {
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
    if (!preparar(engine, vista)) {
        state.SkipWithError("the scene did not reach the state measured");
        return;
    }
    using Clock = std::chrono::steady_clock;
    auto drawn = [&] {
        engine.frame(kFrame);
        window.render(engine);
        window.swap();
        glFinish();
    };
    // First frames upload meshes and pictures, and what stands still settles into the shadow map kept
    // between frames (after 30 drawn frames) and, on a software renderer, into the kept still scene
    // (a few frames later): the start's cost, not a frame's at rest.
    for (int i = 0; i < 40; ++i) drawn();
    std::vector<double> ms, cpu;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        drawn();
        cpu.push_back(processCpuMs() - c0);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::vector<double> suelo, sueloCpu;
    for (int i = 0; i < kFrames; ++i) {
        const auto t0 = Clock::now();
        const double c0 = processCpuMs();
        window.renderer()->renderFloor(size.x, size.y);
        window.renderer()->present(0, size.x, size.y);
        window.swap();
        glFinish();
        sueloCpu.push_back(processCpuMs() - c0);
        suelo.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    const double frame = median(ms), base = median(suelo);
    state.counters["frame_ms"] = frame;
    state.counters["floor_ms"] = base;
    state.counters["x_floor"] = base > 0.0 ? frame / base : 0.0;
    state.counters["cpu_ms"] = median(cpu);
    state.counters["floor_cpu_ms"] = median(sueloCpu);
    state.counters["cores"] = cores;
}
BENCHMARK_CAPTURE(BM_FotogramaDibujado, casa, Vista::Casa)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FotogramaDibujado, tienda, Vista::Tienda)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FotogramaDibujado, juego1, Vista::Juego1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FotogramaDibujado, juego2, Vista::Juego2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FotogramaDibujado, juego3, Vista::Juego3)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);
BENCHMARK_CAPTURE(BM_FotogramaDibujado, juego4, Vista::Juego4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kFrames);

}  // namespace
