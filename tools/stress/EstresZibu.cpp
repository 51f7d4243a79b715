// The stress kit: saves killed at random moments, and a long soak of the home scene and the minigames.
//   zibu_stress kills --runs N [--dir DIR] [--seed S]
//   zibu_stress soak --hours H --games G [--seed S]
// Each prints its figures, one "name: value" a line, and exits non-zero when something went wrong.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/Juego.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/ControladorTiendaItems.hpp"
#include "core/NombresEscenas.hpp"
#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/SettingsText.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// The step handed to the engine for a frame: time here is simulated, 60 frames to the second,
// however fast they really run.
constexpr double kFrame = 1.0 / 60.0;

rt::EngineConfig config(const std::filesystem::path& dir, unsigned seed) {
    rt::EngineConfig cfg;
    cfg.dataFolder = dir;
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    cfg.seed = seed;
    return cfg;
}

// The child of the kill test: saves both files and the settings as fast as it can, for ever. It says
// "ready" on fd 1 after its first round, so that kills land in the saves, not in the start.
[[noreturn]] void saver(const std::filesystem::path& dir) {
    rt::Log log(false);
    rt::Engine engine(config(dir, 1), log);
    engine.registerScene("S", [](rt::Scene& s) {
        s.createObject("Zibu").addComponent<ControladorChZibu>();
        auto& t = s.createObject("Tienda").addComponent<ControladorTiendaItems>();
        t.zibuSkins = std::vector<bool>(6, false);
        t.zibuAccesorio1 = t.zibuAccesorio2 = t.zibuAccesorio3 = std::vector<bool>(3, false);
        // The loop below writes entry 0, so this list must not be empty.
        t.cantidadAlimentos = std::vector<std::int32_t>(4, 0);
    });
    engine.loadInitialScene("S");
    engine.frame(kFrame);
    // Both objects come from the scene built above, and no other scene is loaded, so the
    // references hold for the whole loop.
    auto& z = *engine.activeScene()->findFirst<ControladorChZibu>();
    auto& t = *engine.activeScene()->findFirst<ControladorTiendaItems>();
    // The counter goes into both saves and the settings, so successive rounds write different
    // contents.
    for (std::int32_t i = 0;; ++i) {
        z.zibuDinero = i;
        t.cantidadAlimentos[0] = i;
        z.GuardarDatosZibu();
        t.GuardarDatosItems();
        engine.settings().setInt("HighscoreMapa1", i);
        engine.frame(kFrame);  // flushes the settings
        // The byte is sent once, after a full round. If it cannot be written the child leaves, and
        // the parent counts it as not ready.
        if (i == 0 && ::write(1, "r", 1) != 1) std::_Exit(2);
    }
}

std::size_t temporaries(const std::filesystem::path& dir) {
    std::size_t n = 0;
    // Looks at the top level of the folder, not into subfolders.
    for (auto& e : std::filesystem::directory_iterator(dir))
        n += rt::isTemporaryName(e.path().filename().string());
    return n;
}

// A file that is there but does not read back whole.
bool torn(const std::filesystem::path& file) {
    auto read = rt::readFileLimited(file, 1 << 20);
    // A file not yet written is not a torn one, so this comes before the error check.
    if (read.missing) return false;
    if (!read.error.empty()) return true;
    const auto name = file.filename().string();
    if (name == "player.zibu") return !leerDatosJugador(read.bytes).datos;
    if (name == "tienda.zibu") return !leerDatosTienda(read.bytes).datos;
    // Any other name is read as settings text.
    const std::string_view text(reinterpret_cast<const char*>(read.bytes.data()), read.bytes.size());
    return rt::parseSettings(text).damaged();
}

// Starts this program again as a saver, waits for its byte, kills it after a random pause and
// inspects the folder. The rounds share one folder, so each child starts on what the last kill
// left. Returns 0 when all is well, 1 when a check failed and 2 when no pipe could be made.
int kills(int runs, std::filesystem::path dir, unsigned seed) {
    // Holds the temporary folder until the function returns; a folder given by the caller is not
    // removed.
    std::optional<test::TempDir> own;
    if (dir.empty()) dir = own.emplace().path();
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> pause(0, 4000);  // microseconds after the first round
    std::size_t tornFiles = 0, leftoversSeen = 0, maxLeftovers = 0, startsFailed = 0;
    const auto begin = std::chrono::steady_clock::now();
    for (int k = 0; k < runs; ++k) {
        int pipeFd[2];
        if (::pipe(pipeFd) != 0) return 2;
        const pid_t child = ::fork();
        // The child makes the pipe its fd 1 and executes the same binary afresh, so the saver does
        // not run on a forked copy of the parent's state.
        if (child == 0) {
            ::dup2(pipeFd[1], 1);
            ::close(pipeFd[0]);
            ::execl("/proc/self/exe", "zibu_stress", "saver", dir.c_str(), static_cast<char*>(nullptr));
            // Reached only if the exec failed. Exiting closes the pipe, so the parent reads end of
            // file.
            std::_Exit(3);
        }
        ::close(pipeFd[1]);
        char c = 0;
        // The read gives 0 bytes if the child ends without writing. That works because the parent
        // has just closed its own write end; otherwise it would wait for ever.
        const bool ready = ::read(pipeFd[0], &c, 1) == 1;
        ::close(pipeFd[0]);
        if (ready) ::usleep(static_cast<useconds_t>(pause(rng)));
        ::kill(child, SIGKILL);
        // Waiting for the child's end comes before the checks, so nothing is still writing when
        // the files are read.
        int status = 0;
        ::waitpid(child, &status, 0);
        startsFailed += !ready;
        for (const char* f : {"player.zibu", "tienda.zibu", "settings.json"}) {
            const bool t = torn(dir / f);
            tornFiles += t;
            if (t) std::fprintf(stderr, "torn after kill %d: %s\n", k + 1, f);
        }
        const auto left = temporaries(dir);
        // A leftover that survives several kills is counted after each: counts of 1, 0 and 2 give
        // 3 seen and a maximum of 2.
        leftoversSeen += left;
        maxLeftovers = std::max(maxLeftovers, left);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // One more start, as the player's next one: it must clear what the last kill left.
    const auto beforeStart = temporaries(dir);
    {
        rt::Log log(false);
        rt::Engine engine(config(dir, 1), log);
    }
    // Counted once the engine above has been destroyed.
    const auto afterStart = temporaries(dir);
    std::printf("kills: %d\nseconds: %.1f\ntorn_files: %zu\nchildren_not_ready: %zu\n", runs, seconds,
                tornFiles, startsFailed);
    std::printf("leftovers_seen_after_kills: %zu\nleftovers_max_at_once: %zu\n", leftoversSeen, maxLeftovers);
    std::printf("leftovers_before_last_start: %zu\nleftovers_after_last_start: %zu\n", beforeStart,
                afterStart);
    // Leftovers after a kill are allowed; what fails the run is one that outlives the last start.
    return tornFiles == 0 && afterStart == 0 && startsFailed == 0 ? 0 : 1;
}

// Resident memory now and its highest value so far, in kB as the kernel reports them; a figure
// stays 0 if its line is not found.
struct Memoria {
    long rssKb = 0, peakKb = 0;
};

Memoria memoria() {
    Memoria m;
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);) {
        // 6 is the length of the label. atol skips the blanks and stops at the unit, so "VmRSS:
        // 5120 kB" gives 5120.
        if (line.rfind("VmRSS:", 0) == 0) m.rssKb = std::atol(line.c_str() + 6);
        if (line.rfind("VmHWM:", 0) == 0) m.peakKb = std::atol(line.c_str() + 6);
    }
    return m;
}

void run(rt::Engine& engine, double seconds) {
    // Adding 0.5 rounds to the nearest frame: a quotient a hair under 60 still gives 60, not 59.
    const long n = static_cast<long>(seconds / kFrame + 0.5);
    for (long i = 0; i < n; ++i) engine.frame(kFrame);
}

// One game: start it, tap at random now and then until it is lost (or ten simulated minutes pass),
// let the game-over screen pay, go home.
bool partida(rt::Engine& engine, int mapa, std::mt19937& rng) {
    // A scene that does not load, or a start button that is missing or refuses the click, returns
    // false, the same as a game not lost in time.
    if (!engine.loadScene(escenaJuego(mapa))) return false;
    run(engine, 1.0);
    auto& ui = engine.subsystem<rt::UISystem>();
    auto* iniciar = ui.findControl("IniciarJuego");
    if (!iniciar || !ui.click(*iniciar)) return false;
    engine.frame(kFrame);
    auto& input = engine.subsystem<rt::Input>();
    std::uniform_real_distribution<float> x(100.0f, 1180.0f), y(100.0f, 500.0f);
    // Waits of 6 to 60 frames, that is 0.1 to 1 s.
    std::uniform_int_distribution<int> espera(6, 60);
    bool perdida = false;
    for (int f = 0, siguiente = espera(rng); f < 10 * 60 * 60 && !perdida; ++f) {
        // A tap lasts 4 frames: with siguiente at 30 it presses at 30 and releases at 34, and a
        // draw of 20 puts the next press at 54. The shortest wait, 6, exceeds the 4 frames, and
        // siguiente must not change until the release.
        if (f == siguiente) {
            input.pushPointerMove(x(rng), y(rng));
            input.pushPointerButton(rt::PointerButton::Primary, true);
        } else if (f == siguiente + 4) {
            input.pushPointerButton(rt::PointerButton::Primary, false);
            siguiente = f + espera(rng);
        }
        engine.frame(kFrame);
        // Looked up anew each frame, since there may be no active scene or no menu in it.
        auto* menu = engine.activeScene() ? engine.activeScene()->findFirst<ControladorMenuJuego>() : nullptr;
        perdida = menu && menu->Perder();
    }
    // The game can be lost in mid-tap; without this the button would stay down into the next
    // scene.
    input.pushPointerButton(rt::PointerButton::Primary, false);
    run(engine, 8.0);  // the game-over reveal, the pay and the save
    engine.loadScene(kEscenaPrincipal);
    run(engine, 1.0);
    return perdida;
}

// Splits the hours into equal stretches of the home scene with a game after each, on one engine
// throughout, and compares memory at both ends.
int soak(double hours, int games, unsigned seed) {
    test::TempDir dir;
    rt::Log log(true);  // every line to stderr, where the caller counts the error lines
    rt::Engine engine(config(dir.path(), seed), log);
    app::registrarEscenas(engine);
    std::mt19937 rng(seed);
    const auto begin = std::chrono::steady_clock::now();
    if (!engine.loadInitialScene(kEscenaPrincipal)) return 2;
    // A minute of warm-up, so that loading is not taken for growth in the starting figure.
    run(engine, 60.0);
    const Memoria inicio = memoria();
    int jugadas = 0, perdidas = 0;
    // At least one stretch, so that 0 games still soaks the full hours. With 2 hours and 20 games
    // each stretch is 360 s.
    const int tramos = std::max(1, games);
    for (int i = 0; i < tramos; ++i) {
        run(engine, hours * 3600.0 / tramos);
        if (i < games) {
            // Maps 1 to 4 take turns, and the fifth game is back on map 1.
            perdidas += partida(engine, 1 + i % 4, rng);
            ++jugadas;
        }
    }
    const Memoria fin = memoria();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    // The hours are those asked for; the warm-up and the time inside games come on top.
    std::printf("simulated_hours: %.2f\ngames: %d\ngames_lost: %d\nwall_seconds: %.1f\n", hours, jugadas,
                perdidas, seconds);
    std::printf("rss_kb_start: %ld\npeak_kb_start: %ld\nrss_kb_end: %ld\npeak_kb_end: %ld\n", inicio.rssKb,
                inicio.peakKb, fin.rssKb, fin.peakKb);
    std::printf("log_lines: %zu\nlog_lines_dropped: %zu\n", log.lines().size(), log.dropped());
    return 0;
}

int usage() {
    std::fprintf(stderr,
                 "usage: zibu_stress kills --runs N [--dir DIR] [--seed S]\n"
                 "       zibu_stress soak --hours H --games G [--seed S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    // The mode kills uses for its children, left out of the usage text. saver does not return, so
    // nothing below runs in a child.
    if (argc >= 3 && std::string(argv[1]) == "saver") saver(argv[2]);
    if (argc < 2) return usage();
    const std::string mode = argv[1];
    int runs = 1000, games = 20;
    double hours = 1.0;
    unsigned seed = 1;
    std::filesystem::path dir;
    // Options come as name and value, hence the step of two.
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string a = argv[i], v = argv[i + 1];
        try {
            if (a == "--runs")
                runs = std::stoi(v);
            else if (a == "--games")
                games = std::stoi(v);
            else if (a == "--hours")
                hours = std::stod(v);
            else if (a == "--seed")
                seed = static_cast<unsigned>(std::stoul(v));
            else if (a == "--dir")
                dir = v;
            else
                return usage();
        } catch (const std::exception&) {
            // stoi, stod and stoul throw on text that is no number or out of range.
            return usage();
        }
    }
    // Without --dir the path is empty, which tells kills to make its own folder.
    if (mode == "kills") return kills(runs, dir, seed);
    if (mode == "soak") return soak(hours, games, seed);
    return usage();
}
