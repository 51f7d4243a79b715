#include "app/VistasEnProceso.hpp"

#include <sys/resource.h>
#include <unistd.h>
#include <cstdlib>

#include <charconv>

#include "app/Juego.hpp"
#include "app/Opciones.hpp"
#include "home/VistasPanelJuegos.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/render/gl/MiniaturasGl.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/services/Content.hpp"
#include "platform/services/Log.hpp"

namespace zibu::app {

namespace fs = std::filesystem;

VistasEnProceso::VistasEnProceso(fs::path programa, fs::path contenido)
    : programa_(std::move(programa)), contenido_(std::move(contenido)) {}

bool VistasEnProceso::empezar(const fs::path& carpeta,
                              const std::vector<std::pair<int, std::uint64_t>>& pedidas, std::string& error) {
    if (proceso_.state() != rt::ChildProcess::State::NotStarted) {
        error = "it was started already";
        return false;
    }
    if (programa_.empty()) {
        error = "the game's own program cannot be told";
        return false;
    }
    std::vector<std::string> args{"--make-previews", carpeta.string(), "--content-dir", contenido_.string()};
    for (const auto& [n, clave] : pedidas) {
        char hex[17] = {};
        std::to_chars(hex, hex + 16, clave, 16);
        args.push_back("--preview");
        args.push_back(std::to_string(n) + ":" + hex);
    }
    // Drawn without a window or a sound device; what it says goes to no terminal.
    return proceso_.start(programa_, args, {{"SDL_VIDEODRIVER", "offscreen"}, {"ZIBU_LOG_ECHO", "0"}}, error);
}

HacedorVistas::Estado VistasEnProceso::estado() {
    switch (proceso_.state()) {
        case rt::ChildProcess::State::NotStarted:
            return Estado::Libre;
        case rt::ChildProcess::State::Running:
            return Estado::Trabajando;
        case rt::ChildProcess::State::Succeeded:
            return Estado::Hecho;
        case rt::ChildProcess::State::Failed:
            break;
    }
    return Estado::Fallido;
}

int hacerVistas(const Opciones& o, rt::Log& log) {
    // Background work: the game the player is looking at comes first.
    setpriority(PRIO_PROCESS, 0, 10);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const fs::path contenido = rt::resolveContentFolder(o.contentDir);
    if (const std::string problema = problemaContenido(contenido); !problema.empty()) {
        log.error("Minigame previews: no content: " + problema);
        return 1;
    }
    rt::DesktopWindow ventana(log);
    rt::DesktopWindowDef def;
    def.width = VistasPanelJuegos::kAncho;
    def.height = VistasPanelJuegos::kAlto;
    def.title = "Zibu previews";
    def.resizable = false;
    def.highDpi = false;
    def.vsync = false;
    std::string error;
    if (!ventana.open(def, error) || !ventana.renderer()) {
        log.error("Minigame previews: no offscreen GL context: " + error);
        return 1;
    }
    // Its own scratch data folder: the player's saves are never touched.
    std::error_code ec;
    std::string plantilla = (fs::temp_directory_path(ec) / "zibu-vistas-XXXXXX").string();
    if (!mkdtemp(plantilla.data())) {
        log.error("Minigame previews: no scratch folder");
        return 1;
    }
    int codigo = 0;
    {
        rt::EngineConfig cfg;
        cfg.contentFolder = contenido;
        cfg.dataFolder = plantilla;
        cfg.screenWidth = VistasPanelJuegos::kAncho;
        cfg.screenHeight = VistasPanelJuegos::kAlto;
        rt::Engine engine(cfg, log);
        registrarEscenas(engine);
        rt::gl::conectarMiniaturas(engine, *ventana.renderer());
        for (const auto& [n, clave] : o.vistas) {
            if (!VistasPanelJuegos::hacerEnCarpeta(engine, n, clave, *o.hacerVistas, error)) {
                log.error("Minigame previews: minigame " + std::to_string(n) + ": " + error);
                codigo = 1;
            }
        }
    }
    fs::remove_all(plantilla, ec);
    return codigo;
}

}  // namespace zibu::app
