/*
 * Runs picture making in a second process of the game's own binary, with both ends in one place.
 * In the game, the two maker classes turn a request into command line arguments and start the
 * helper, then answer for its progress through the process state. In the helper, hacerVistas and
 * hacerMiniaturas set up a workshop, run an engine in it and turn the outcome into an exit code.
 * Nothing but the arguments, the environment and the files written passes between the two ends, so
 * an option changed on one side must change on the other.
 */
#include "app/VistasEnProceso.hpp"

#include <sys/resource.h>
#include <unistd.h>
#include <cstdlib>

#include <charconv>

#include "app/Juego.hpp"
#include "app/Opciones.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "home/VistasPanelJuegos.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/services/Log.hpp"

namespace zibu::app {

namespace fs = std::filesystem;

namespace {

// A helper process's state as a maker tells it (both makers' states have the same names).
template <class Estado>
Estado estadoDe(rt::ChildProcess& proceso) {
    switch (proceso.state()) {
        case rt::ChildProcess::State::NotStarted:
            return Estado::Libre;
        case rt::ChildProcess::State::Running:
            return Estado::Trabajando;
        case rt::ChildProcess::State::Succeeded:
            return Estado::Hecho;
        // Failed leaves the switch and shares the return below it, which also covers a value that
        // matches no case.
        case rt::ChildProcess::State::Failed:
            break;
    }
    return Estado::Fallido;
}

// Starts the game's own binary as a helper once: drawn without a window or a sound device, and what
// it says goes to no terminal.
bool arrancar(rt::ChildProcess& proceso, const fs::path& programa, const fs::path& contenido,
              std::vector<std::string> args, std::string& error) {
    // Anything but NotStarted is refused, a finished run included, so one maker object serves one
    // run and a second needs a new object.
    if (proceso.state() != rt::ChildProcess::State::NotStarted) {
        error = "it was started already";
        return false;
    }
    if (programa.empty()) {
        error = "the game's own program cannot be told";
        return false;
    }
    // Added here for both makers, so that the helper resolves the same content folder as the game
    // that started it.
    args.insert(args.end(), {"--content-dir", contenido.string()});
    return proceso.start(programa, args, {{"SDL_VIDEODRIVER", "offscreen"}, {"ZIBU_LOG_ECHO", "0"}}, error);
}

// The key in lower-case hex, without prefix or leading zeros: 255 gives "ff" and 0 gives "0". A
// 64-bit value takes at most 16 digits, and to_chars writes no terminator, so the zeroed 17th char
// ends the string.
std::string hex(std::uint64_t clave) {
    char out[17] = {};
    std::to_chars(out, out + 16, clave, 16);
    return out;
}

}  // namespace

VistasEnProceso::VistasEnProceso(fs::path programa, fs::path contenido)
    : programa_(std::move(programa)), contenido_(std::move(contenido)) {}

bool VistasEnProceso::empezar(const fs::path& carpeta,
                              const std::vector<std::pair<int, std::uint64_t>>& pedidas, std::string& error) {
    std::vector<std::string> args{"--make-previews", carpeta.string()};
    // Each preview becomes two arguments: minigame 3 with key 255 is sent as "--preview" and
    // "3:ff".
    for (const auto& [n, clave] : pedidas) {
        args.push_back("--preview");
        args.push_back(std::to_string(n) + ":" + hex(clave));
    }
    return arrancar(proceso_, programa_, contenido_, std::move(args), error);
}

HacedorVistas::Estado VistasEnProceso::estado() {
    return estadoDe<HacedorVistas::Estado>(proceso_);
}

namespace {

// What a helper process works in: an offscreen GL context, and its own scratch data folder, so
// that the player's saves are never touched. Null, logged with `que`, when it cannot be had.
struct Taller {
    std::unique_ptr<rt::DesktopWindow> ventana;
    fs::path contenido, datos;
    // The folder goes first, while the window is still open, since members are destroyed after
    // this body. `datos` is filled in only once the folder exists, so a workshop that failed
    // halfway removes nothing. The error_code form keeps a failed removal from throwing out of a
    // destructor.
    ~Taller() {
        std::error_code ec;
        if (!datos.empty()) fs::remove_all(datos, ec);
    }
};
std::unique_ptr<Taller> taller(const Opciones& o, rt::Log& log, const std::string& que, int ancho, int alto) {
    // Background work: the game the player is looking at comes first.
    setpriority(PRIO_PROCESS, 0, 10);
    // Set again here, replacing any value, so that a helper run by hand opens no window either. It
    // has to come before the window, because SDL reads it when its video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    auto t = std::make_unique<Taller>();
    t->contenido = rt::resolveContentFolder(o.contentDir);
    if (const std::string problema = problemaContenido(t->contenido); !problema.empty()) {
        log.error(que + ": no content: " + problema);
        return nullptr;
    }
    t->ventana = std::make_unique<rt::DesktopWindow>(log);
    rt::DesktopWindowDef def;
    def.width = ancho;
    def.height = alto;
    def.title = "Zibu " + que;
    def.resizable = false;
    def.highDpi = false;
    def.vsync = false;
    std::string error;
    // An open window without a renderer counts as a failure too, because both callers dereference
    // renderer() unchecked.
    if (!t->ventana->open(def, error) || !t->ventana->renderer()) {
        log.error(que + ": no offscreen GL context: " + error);
        return nullptr;
    }
    std::error_code ec;
    std::string plantilla = (fs::temp_directory_path(ec) / "zibu-vistas-XXXXXX").string();
    // mkdtemp creates the folder and writes its real name over the six X's in place, so from here
    // on `plantilla` is the path itself.
    if (!mkdtemp(plantilla.data())) {
        log.error(que + ": no scratch folder");
        return nullptr;
    }
    t->datos = plantilla;
    return t;
}

}  // namespace

// Needs o.hacerVistas to be set, since it is dereferenced for each preview; main calls this only
// when it is.
int hacerVistas(const Opciones& o, rt::Log& log) {
    auto t = taller(o, log, "Minigame previews", VistasPanelJuegos::kAncho, VistasPanelJuegos::kAlto);
    if (!t) return 1;
    const fs::path& contenido = t->contenido;
    rt::DesktopWindow& ventana = *t->ventana;
    const std::string plantilla = t->datos.string();
    std::string error;
    int codigo = 0;
    {
        rt::EngineConfig cfg;
        cfg.contentFolder = contenido;
        cfg.dataFolder = plantilla;
        cfg.screenWidth = VistasPanelJuegos::kAncho;
        cfg.screenHeight = VistasPanelJuegos::kAlto;
        // Declared inside the block, the engine ends before the workshop does, while its GL
        // context and data folder still exist.
        rt::Engine engine(cfg, log);
        registrarEscenas(engine);
        rt::gl::conectarMiniaturas(engine, *ventana.renderer());
        for (const auto& [n, clave] : o.vistas) {
            // A preview that fails is logged and the loop goes on, so the others are still made;
            // the exit code stays 1 whatever follows.
            if (!VistasPanelJuegos::hacerEnCarpeta(engine, n, clave, *o.hacerVistas, error)) {
                log.error("Minigame previews: minigame " + std::to_string(n) + ": " + error);
                codigo = 1;
            }
        }
    }
    return codigo;
}

MiniaturasEnProceso::MiniaturasEnProceso(fs::path programa, fs::path contenido)
    : programa_(std::move(programa)), contenido_(std::move(contenido)) {}

bool MiniaturasEnProceso::empezar(const fs::path& carpeta, std::uint64_t clave, std::string& error) {
    return arrancar(proceso_, programa_, contenido_,
                    {"--make-pictures", carpeta.string(), "--pictures-key", hex(clave)}, error);
}

rt::HacedorMiniaturas::Estado MiniaturasEnProceso::estado() {
    return estadoDe<rt::HacedorMiniaturas::Estado>(proceso_);
}

int hacerMiniaturas(const Opciones& o, rt::Log& log) {
    // The pictures are 128 pixels square, drawn into frame buffers of their own.
    auto t = taller(o, log, "Item pictures", 64, 64);
    if (!t) return 1;
    bool fallo = false;
    // Nothing below reports a picture that failed, so the log is the signal: one line at Error
    // level, from whatever part of the engine, makes the whole run fail. Warnings do not count.
    log.setSink([&fallo](rt::LogLevel nivel, std::string_view) { fallo |= nivel == rt::LogLevel::Error; });
    {
        rt::EngineConfig cfg;
        cfg.contentFolder = t->contenido;
        cfg.dataFolder = t->datos;
        rt::Engine engine(cfg, log);
        registrarEscenas(engine);
        // Cleared before the scene is loaded, so that whatever reads it during the build finds it
        // off.
        engine.subsystem<CinematicaDeLaPartida>().cinematica = false;
        rt::gl::conectarMiniaturas(engine, *t->ventana->renderer());
        auto& m = engine.subsystem<rt::Miniaturas>();
        // The folder and key must be in place before the home is loaded, as its requests come
        // while it is being built.
        m.guardarEn(*o.hacerMiniaturas, o.claveMiniaturas);
        // Home as the game builds it asks for every item's picture; none of its frames is run.
        if (!engine.loadInitialScene(kEscenaPrincipal)) {
            log.error("Item pictures: the home scene could not be built");
            return 1;
        }
        // With no frames run, the requests left by the build are served here in one go, while the
        // engine and its GL context are still alive.
        m.servirTodo();
    }
    // Read after the block has closed, so an error logged while the engine shuts down counts as
    // well.
    return fallo ? 1 : 0;
}

}  // namespace zibu::app
