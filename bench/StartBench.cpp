#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/Escritorio.hpp"
#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/render/Miniaturas.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/UISystem.hpp"
#include "shared/EscenasMinijuegos.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// Peak memory and start time, each measured in a child process of its own so that one run's
// allocations do not hide in another's: the game in a 1280x720 window against the least a window
// can be, an SDL window with a GL 3.3 context drawing one triangle.
constexpr int kShown = 60;

double peakMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// The measuring children: this program started again (see main), so that nothing of another
// benchmark's window, GL context or allocations is in them. A fork alone kept the parent's GL
// dispatch, and a window opened there after another benchmark's found no GL at all.
constexpr const char* kChildVariable = "ZIBU_BENCH_CHILD";
constexpr const char* kChildPipeVariable = "ZIBU_BENCH_CHILD_FD";

// Runs the child called `name` and returns the number it writes back; negative if it failed.
double inChild(const char* name) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1.0;
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipeFds[0]);
        setenv(kChildVariable, name, 1);
        setenv(kChildPipeVariable, std::to_string(pipeFds[1]).c_str(), 1);
        char self[] = "zibu_bench";
        char* const args[] = {self, nullptr};
        execv("/proc/self/exe", args);
        _exit(127);
    }
    close(pipeFds[1]);
    double v = -1.0;
    if (read(pipeFds[0], &v, sizeof v) != static_cast<ssize_t>(sizeof v)) v = -1.0;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return v;
}

double oneTriangleWindow() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return -1.0;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* w = SDL_CreateWindow("one triangle", 0, 0, 1280, 720, SDL_WINDOW_OPENGL);
    if (!w) return -1.0;
    SDL_GLContext c = SDL_GL_CreateContext(w);
    if (!c) return -1.0;
    const char* vs =
        "#version 330 core\nvoid main(){gl_Position=vec4(vec2(gl_VertexID==1,gl_VertexID==2)*1.6-0.8,0,1);}";
    const char* fs = "#version 330 core\nout vec4 o;void main(){o=vec4(1,0.8,0.3,1);}";
    const GLuint p = glCreateProgram();
    for (auto [type, src] : {std::pair{GL_VERTEX_SHADER, vs}, std::pair{GL_FRAGMENT_SHADER, fs}}) {
        const GLuint s = glCreateShader(type);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        glAttachShader(p, s);
    }
    glLinkProgram(p);
    GLuint vao = 0;
    glGenVertexArrays(1, &vao);
    for (int i = 0; i < kShown; ++i) {
        glClearColor(0.2f, 0.3f, 0.4f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glUseProgram(p);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        SDL_GL_SwapWindow(w);
    }
    glFinish();
    return peakMb();
}

// The game as it starts (the intro), or played: home (long enough for the minigame previews of a
// first start), the shop and each minigame, kShown frames or more of each.
double game(bool play, double* firstFrameSeconds) {
    const auto t0 = std::chrono::steady_clock::now();
    app::ajustarMemoria();  // as main does
    test::TempDir dir;
    rt::Log log(false);
    // Wired as the app wires it: the window's drawing, item pictures and minigame previews, and
    // sound (its long clips made ahead), the pictures and previews made as on a first start (an
    // empty cache folder of the run's own).
    app::Escritorio escritorio(log);
    escritorio.programaVistas = ZIBU_APP_BINARY;
    std::string error;
    if (!escritorio.abrir(1280, 720, error)) return -1.0;
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    cfg.screenWidth = 1280;
    cfg.screenHeight = 720;
    rt::Engine engine(cfg, log);
    escritorio.conectar(engine, false);
    app::registrarEscenas(engine);
    engine.subsystem<EscenasMinijuegos>().carpetaCache = dir.path() / "cache";
    engine.subsystem<rt::Miniaturas>().guardarEn(dir.path() / "cache");
    if (!engine.loadInitialScene(play ? kEscenaPrincipal : kEscenaIntro)) return -1.0;
    auto drawn = [&] {
        engine.frame(1.0 / 60.0);
        escritorio.dibujar(engine);
    };
    drawn();
    glFinish();
    if (firstFrameSeconds)
        *firstFrameSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!play) return 0.0;
    auto& ui = engine.subsystem<rt::UISystem>();
    auto clic = [&](const char* name) {
        if (auto* c = ui.findControl(name)) ui.click(*c);
    };
    for (int i = 0; i < 20; ++i) drawn();
    clic("BotonPressStart");
    // Long enough at home for the four minigame previews to be made (they start 1.5 s in).
    for (int i = 0; i < kShown * 8; ++i) drawn();
    clic("BotonTienda");
    for (int i = 0; i < kShown; ++i) drawn();
    for (const std::string* juego : {&kEscenaJuego1, &kEscenaJuego2, &kEscenaJuego3, &kEscenaJuego4}) {
        if (!engine.loadScene(*juego)) return -1.0;
        for (int i = 0; i < 10; ++i) drawn();
        clic("IniciarJuego");
        for (int i = 0; i < kShown * 2; ++i) drawn();
    }
    glFinish();
    return peakMb();
}

void setUpDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

void BM_MemoriaJugandoEnVentana(benchmark::State& state) {
    setUpDrivers();
    double base = 0.0, played = 0.0;
    for (auto _ : state) {
        base = inChild("triangle");
        played = inChild("played");
    }
    if (base < 0.0 || played < 0.0) {
        state.SkipWithError("a child could not open its window");
        return;
    }
    state.counters["triangle_mb"] = base;
    state.counters["game_mb"] = played;
    state.counters["extra_mb"] = played - base;
}
BENCHMARK(BM_MemoriaJugandoEnVentana)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_PrimerFotograma(benchmark::State& state) {
    setUpDrivers();
    double seconds = 0.0;
    for (auto _ : state) seconds = inChild("start");
    if (seconds < 0.0) {
        state.SkipWithError("the child could not open its window");
        return;
    }
    state.counters["first_frame_s"] = seconds;
}
BENCHMARK(BM_PrimerFotograma)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

namespace zibu::bench {

bool runMeasuringChild() {
    const char* name = std::getenv(kChildVariable);
    const char* fd = std::getenv(kChildPipeVariable);
    if (!name || !fd) return false;
    const std::string which = name;
    double v = -1.0;
    if (which == "triangle") {
        v = oneTriangleWindow();
    } else if (which == "played") {
        v = game(true, nullptr);
    } else if (which == "start") {
        double s = -1.0;
        v = game(false, &s) < 0.0 ? -1.0 : s;
    }
    const ssize_t ignored = write(std::atoi(fd), &v, sizeof v);
    (void)ignored;
    return true;
}

}  // namespace zibu::bench
