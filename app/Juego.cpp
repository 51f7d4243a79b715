#include "app/Juego.hpp"

#include <chrono>
#include <cstdio>
#include <thread>

#include "app/EscenaPrincipal.hpp"
#include "app/Escritorio.hpp"
#include "app/Guion.hpp"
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
#include "scenes/CuentaJugador.hpp"
#include "scenes/EscenasInicio.hpp"
#include "shop/AjustesCalendario.hpp"

namespace zibu::app {

void registrarEscenas(rt::Engine& engine) {
    registrarEscenasInicio(engine);
    registrarEscenaPrincipal(engine);
    registrarEscenaJuego1(engine);
    registrarEscenaJuego2(engine);
    registrarEscenaJuego3(engine);
    registrarEscenaJuego4(engine);
}

int ejecutar(const Opciones& o, rt::Log& log, const std::atomic<bool>* parar) {
    std::optional<Reproductor> guion;
    if (o.script) {
        auto lectura = leerGuionArchivo(*o.script);
        if (!lectura.error.empty()) {
            std::fprintf(stderr, "zibu: %s\n", lectura.error.c_str());
            return 2;
        }
        guion.emplace(std::move(lectura.pasos));
    }

    // The window comes before the engine and goes after it: sound and drawing outlive the scenes.
    std::optional<Escritorio> escritorio;
    if (!o.headless) {
        escritorio.emplace(log);
        std::string error;
        if (!escritorio->abrir(o.width, o.height, error)) {
            log.error("No window (" + error + "): running without a window, in real time");
            escritorio.reset();
        }
    }

    rt::EngineConfig cfg;
    cfg.dataFolder = rt::resolveDataFolder(o.dataDir);
    cfg.contentFolder = rt::resolveContentFolder(o.contentDir);
    cfg.seed = o.seed;
    cfg.screenWidth = o.width;
    cfg.screenHeight = o.height;
    rt::Engine engine(cfg, log);
    engine.subsystem<rt::Input>().setTouchEmulation(o.touchEmulation);
    engine.subsystem<AjustesCalendario>().usarLineaDeComandos(o.timeService, o.headless);
    engine.subsystem<CuentaJugador>().usarLineaDeComandos(o.accountIssuer, o.accountClientId);
    if (escritorio) escritorio->conectar(engine);
    registrarEscenas(engine);

    const std::string primera = o.scene.empty() ? kEscenaIntro : o.scene;
    if (!engine.hasScene(primera)) {
        std::fprintf(stderr, "zibu: unknown scene '%s'\n", primera.c_str());
        return 2;
    }
    if (!engine.loadInitialScene(primera)) return 1;
    if (o.screenshot && !escritorio) log.warning("--screenshot needs a window; no picture is written");

    constexpr double kFrame = 1.0 / 60.0;
    using Reloj = std::chrono::steady_clock;
    const auto inicio = Reloj::now();
    auto anterior = inicio;
    for (;;) {
        if (parar && parar->load()) break;
        if (escritorio && !escritorio->eventos(engine)) break;
        if (o.frames && engine.clock().frameCount >= *o.frames) break;
        if (o.seconds && engine.clock().realtime + 1e-9 >= *o.seconds) break;
        if (guion) guion->avanzar(engine, engine.clock().realtime);
        if (o.headless) {
            engine.frame(kFrame);
        } else {
            // Real time, paced to the target frame rate (a window's vsync paces it already).
            const int fps = engine.targetFrameRate() > 0 ? engine.targetFrameRate() : 60;
            if (!escritorio)
                std::this_thread::sleep_until(anterior + std::chrono::duration<double>(1.0 / fps));
            const auto ahora = Reloj::now();
            engine.frame(std::chrono::duration<double>(ahora - anterior).count());
            anterior = ahora;
        }
        if (escritorio) escritorio->dibujar(engine);
    }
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
}

}  // namespace zibu::app
