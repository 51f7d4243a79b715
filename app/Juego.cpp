/*
 * Takes the parsed options, runs the game a turn at a time and turns the outcome into an exit
 * code. ejecutar reads the script and checks the content folder before it opens a window, then
 * builds the engine, registers the scenes and loads the first one. After that Bucle::paso does the
 * work of a turn: window events, the run's limits, scripted input, a frame, drawing. The
 * long-lived objects sit together in Sesion, because the loop holds only references and raw
 * pointers to the others. The screenshot and the dump come after the last turn, while window and
 * engine still exist.
 */
#include "app/Juego.hpp"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "app/EscenaPrincipal.hpp"
#include "app/Escritorio.hpp"
#include "app/Guion.hpp"
#include "app/Mandos.hpp"
#include "app/Volcado.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/game1/EscenaJuego1.hpp"
#include "minigames/game2/EscenaJuego2.hpp"
#include "minigames/game3/EscenaJuego3.hpp"
#include "minigames/game4/EscenaJuego4.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/XdgDirs.hpp"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebLoop.hpp"
#endif
#include "scenes/CuentaJugador.hpp"
#include "scenes/EscenasInicio.hpp"
#include "shared/EscenasMinijuegos.hpp"
#include "shop/AjustesCalendario.hpp"

namespace zibu::app {

const std::vector<std::string>& archivosContenido() {
    static const std::vector<std::string> archivos = {
        "animador_titulo.json", "animador_zibu.json", "catalogo.json",      "cinematica.json",
        "intro.json",           "juego1.json",        "juego2.json",        "juego3.json",
        "juego4.json",          "modelos_principal.json", "nuevo_juego.json", "panel_juegos.json",
        "sonidos_juegos.json",  "sonidos_principal.json", "textos_juegos.json", "textos_principal.json",
        "textos_tienda.json",
    };
    return archivos;
}

// Loads each listed file once and drops the result, so that a missing or broken file shows at the
// start and not when a scene asks for it. The first failure ends the check, so one problem is
// reported at a time.
std::string problemaContenido(const std::filesystem::path& carpeta) {
    std::error_code ec;
    // With ec the test does not throw: a path that cannot be examined gets the same message as a
    // missing folder.
    if (!std::filesystem::is_directory(carpeta, ec))
        return "the content folder " + carpeta.string() + " is not there (see --content-dir)";
    for (const auto& nombre : archivosContenido()) {
        try {
            (void)rt::loadContent(carpeta, nombre);
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    return {};
}

void registrarEscenas(rt::Engine& engine) {
    registrarEscenasInicio(engine);
    registrarEscenaPrincipal(engine);
    registrarEscenaJuego1(engine);
    registrarEscenaJuego2(engine);
    registrarEscenaJuego3(engine);
    registrarEscenaJuego4(engine);
    // The position stands for the game, the first builder for game 1 and the fourth for game 4, so
    // the order matters.
    engine.subsystem<EscenasMinijuegos>().constructores = {construirEscenaJuego1, construirEscenaJuego2,
                                                           construirEscenaJuego3, construirEscenaJuego4};
}

// The options are kept by reference, the window and the script as raw pointers: they must outlive
// the loop. Either pointer may be null.
Bucle::Bucle(const Opciones& o, rt::Engine& engine, Escritorio* escritorio, Reproductor* guion, Reloj reloj)
    : o_(o), engine_(engine), escritorio_(escritorio), guion_(guion), reloj_(std::move(reloj)) {
    if (!reloj_) {
        reloj_ = [inicio = std::chrono::steady_clock::now()] {
            return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        };
    }
    // The first real-time frame is measured from here, not from the clock's zero.
    anterior_ = reloj_();
}

// True means "call again", not that a frame ran: a turn in the background returns true as well.
// The limits are tested before the frame, so --frames 0 ends the run without one.
bool Bucle::paso(const std::atomic<bool>* parar) {
    constexpr double kFrame = 1.0 / 60.0;
    if (parar && parar->load()) return false;
    if (escritorio_ && !escritorio_->enPrimerPlano()) {
        // In the background nothing runs: no frame, no drawing, no real time passing for the game.
        if (!escritorio_->esperar(engine_)) return false;
        // Moved up to now, or ten minutes in the background would reach the game as one ten-minute
        // frame.
        anterior_ = reloj_();
        return true;
    }
    if (escritorio_) {
        if (!escritorio_->eventos(engine_)) return false;
        // Handling the events may itself have sent the window to the background, so this is asked
        // again before a frame runs.
        if (!escritorio_->enPrimerPlano()) {
            anterior_ = reloj_();
            return true;
        }
    }
    if (o_.frames && engine_.clock().frameCount >= *o_.frames) return false;
    // Steps of 1/60 s can add up to a hair under a whole second; the 1e-9 keeps --seconds 1 from
    // running one more frame for it.
    if (o_.seconds && engine_.clock().realtime + 1e-9 >= *o_.seconds) return false;
    // Before the frame, so that the steps now due are already input when it runs.
    if (guion_) guion_->avanzar(engine_, engine_.clock().realtime);
    if (o_.headless) {
        engine_.frame(kFrame);
    } else {
        // Real time, paced to the target frame rate (a window's vsync paces it already).
        const int fps = engine_.targetFrameRate() > 0 ? engine_.targetFrameRate() : 60;
        if (!escritorio_) {
            // At 60 frames a second and a last frame at 2.0 s, this waits until about 2.0167 s.
            // The loop asks the clock again after each sleep because a caller's clock need not
            // follow the sleep; it must advance, though, or the wait never ends.
            const double hasta = anterior_ + 1.0 / fps;
            while (reloj_() < hasta) std::this_thread::sleep_for(std::chrono::duration<double>(hasta - reloj_()));
        }
        const double ahora = reloj_();
        // A caller's clock could step back; the game then gets a frame of zero length, not a
        // negative one.
        engine_.frame(std::max(0.0, ahora - anterior_));
        anterior_ = ahora;
    }
    if (escritorio_) escritorio_->dibujar(engine_);
    return true;
}

namespace {

// What a run holds, in the order it is made (and undone in reverse). On the heap: in a page the
// browser's loop outlives ejecutar's stack, which the browser takes back (rt::web::runBrowserLoop).
struct Sesion {
    std::optional<Reproductor> guion;
    // The window comes before the engine and goes after it: sound and drawing outlive the scenes.
    std::optional<Escritorio> escritorio;
    std::optional<rt::Engine> engine;
    // Declared last so that it goes first, while everything it points to is still alive.
    std::optional<Bucle> bucle;
};

}  // namespace

int ejecutar(const Opciones& o, rt::Log& log, const std::atomic<bool>* parar) {
    auto sesion = std::make_unique<Sesion>();
    auto& guion = sesion->guion;
    if (o.script) {
        // Read before anything is opened: a bad script counts as a bad command line and ends with
        // 2.
        auto lectura = leerGuionArchivo(*o.script);
        if (!lectura.error.empty()) {
            std::fprintf(stderr, "zibu: %s\n", lectura.error.c_str());
            return 2;
        }
        guion.emplace(std::move(lectura.pasos));
    }

    // What a bug report needs first: which game, on what, where.
    SDL_version sdl{};
    // Both calls give the versions of the libraries loaded at run time, which may differ from the
    // headers' ones.
    SDL_GetVersion(&sdl);
    const SDL_version* mixer = Mix_Linked_Version();
    log.info(std::string("Zibu ") + ZIBU_VERSION);
    log.info("SDL " + std::to_string(sdl.major) + "." + std::to_string(sdl.minor) + "." + std::to_string(sdl.patch) +
             ", SDL_mixer " + std::to_string(mixer->major) + "." + std::to_string(mixer->minor) + "." +
             std::to_string(mixer->patch));
    rt::EngineConfig cfg;
    cfg.contentFolder = rt::resolveContentFolder(o.contentDir);
    if (const std::string problema = problemaContenido(cfg.contentFolder); !problema.empty()) {
        log.error("No content: " + problema);
        std::fprintf(stderr, "zibu: cannot start without the game's content: %s\n", problema.c_str());
        return 1;
    }

    auto& escritorio = sesion->escritorio;
    if (!o.headless) {
        escritorio.emplace(log);
        std::string error;
        if (!escritorio->abrir(o.width, o.height, error)) {
            // A game without its window would run on unseen: say why and stop.
            log.error("No window: " + error);
            std::fprintf(stderr, "zibu: cannot open the game's window: %s\n", error.c_str());
            return 1;
        }
    }

    if (o.headless) log.info("Window: none (headless)");
    cfg.dataFolder = rt::resolveDataFolder(o.dataDir);
    log.info("Locale: " + rt::systemLocale());
    log.info("Folders: data " + cfg.dataFolder.string() + ", content " + cfg.contentFolder.string() + ", log " +
             (o.archivoLog.empty() ? std::string("(none)") : o.archivoLog.string()) + ", pictures " +
             rt::picturesFolder().string());
    cfg.seed = o.seed;
    cfg.screenWidth = o.width;
    cfg.screenHeight = o.height;
    rt::Engine& engine = sesion->engine.emplace(cfg, log);
    engine.subsystem<rt::Input>().setTouchEmulation(o.touchEmulation);
    engine.subsystem<AjustesCalendario>().usarLineaDeComandos(o.timeService, o.headless);
    engine.subsystem<CuentaJugador>().usarLineaDeComandos(o.accountIssuer, o.accountClientId);
    if (escritorio) {
        escritorio->programaVistas = o.programa;
        escritorio->conectar(engine, o.fullscreen);
    }
    conectarMandos(engine);
    registrarEscenas(engine);

    const std::string primera = o.scene.empty() ? kEscenaIntro : o.scene;
    // An unknown name is a mistake on the command line and gives 2; a known scene that fails to
    // load gives 1.
    if (!engine.hasScene(primera)) {
        std::fprintf(stderr, "zibu: unknown scene '%s'\n", primera.c_str());
        return 2;
    }
    if (!engine.loadInitialScene(primera)) return 1;
    if (o.screenshot && !escritorio) log.warning("--screenshot needs a window; no picture is written");

    Bucle& bucle =
        sesion->bucle.emplace(o, engine, escritorio ? &*escritorio : nullptr, guion ? &*guion : nullptr);
    // Runs once the loop is over. A failed screenshot is only logged and leaves the exit code at
    // 0, while a failed dump makes it 1.
    const auto terminar = [&]() -> int {
        if (o.screenshot && escritorio) {
            std::string error;
            if (!escritorio->captura(*o.screenshot, error))
                log.error("The screenshot " + o.screenshot->string() + " could not be written: " + error);
        }
        if (o.dump) {
            // Flush first so that the dump's settings are what is on disk.
            engine.settings().flush();
            if (auto err = rt::writeFileAtomic(*o.dump, volcado(engine).dump(2) + "\n")) {
                std::fprintf(stderr, "zibu: cannot write the dump: %s\n", err->c_str());
                return 1;
            }
        }
        return 0;
    };
#ifdef __EMSCRIPTEN__
    // A page gives the thread back to the browser after every frame, or it is never drawn.
    if (escritorio) {
        (void)sesion.release();  // the page's for good
        rt::web::runBrowserLoop([&bucle, parar] { return bucle.paso(parar); }, terminar);
    }
#endif
    while (bucle.paso(parar)) {
    }
    return terminar();
}

}  // namespace zibu::app
