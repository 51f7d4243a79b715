#pragma once
#include <filesystem>
#include <string>

#include "app/Juego.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/TempDir.hpp"

namespace zibu::bench {

// The game headless on a fresh data folder with every scene registered, as the benchmarks run it.
struct JuegoHeadless {
    static constexpr double kFrame = 1.0 / 60.0;

    // In memory where the machine has it: the game saves every half minute of play, and a disk's
    // flush is not the frame's logic this measures.
    test::TempDir dir{std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                : std::filesystem::temp_directory_path()};
    rt::Log log{false};
    rt::Engine engine{config(dir), log};

    JuegoHeadless() { app::registrarEscenas(engine); }

    // Loads a minigame and presses its start button, a frame each; false if the scene did not load.
    bool empezarMinijuego(const std::string& escena) {
        if (!engine.loadInitialScene(escena)) return false;
        engine.frame(kFrame);
        auto& ui = engine.subsystem<rt::UISystem>();
        auto* iniciar = ui.findControl("IniciarJuego");
        if (!iniciar || !ui.click(*iniciar)) return false;
        engine.frame(kFrame);
        return true;
    }

  private:
    static rt::EngineConfig config(const test::TempDir& d) {
        rt::EngineConfig cfg;
        cfg.dataFolder = d.path();
        cfg.contentFolder = ZIBU_CONTENT_DIR;
        return cfg;
    }
};

}  // namespace zibu::bench
