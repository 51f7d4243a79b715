/*
 * Runs the desktop window, the engine and the game loop together on SDL's offscreen video and
 * dummy sound drivers, and steers them with synthetic SDL events. One test, run for each pair of
 * leave and return events, checks that the loop freezes the clocks, sound and pet while the window
 * is in the background. The other sends keys for full screen and mute and checks the stored
 * setting. In both, the window is opened first and then connected to a new engine, which is local
 * to the test and so is destroyed before the fixture's window and log.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include "app/Escritorio.hpp"
#include "app/Juego.hpp"
#include "app/Mandos.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "platform/desktop/DesktopWindow.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/SettingsStore.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

struct PauseCase {
    const char* name;
    Uint8 leave, back;  // the window events that send the game to the background and bring it back
};

class Background : public ::testing::TestWithParam<PauseCase> {
  protected:
    // SDL reads these variables when it initialises video and audio, so they are set before any
    // test opens a window.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    // Only queues the event; it takes effect when the loop next runs a step. The window id makes
    // it look like an event of this very window.
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.windowID = escritorio.ventana().windowId();
        SDL_PushEvent(&e);
    }
    test::TempDir dir;
    // Declared before escritorio, which is built from it and must be destroyed first.
    rt::Log log{false};
    app::Escritorio escritorio{log};
};

TEST_P(Background, StopsClocksSoundAndDrawingAndResumesWithoutCatchingUp) {
    std::string error;
    ASSERT_TRUE(escritorio.abrir(320, 240, error)) << error;
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    rt::Engine engine(cfg, log);
    escritorio.conectar(engine);
    app::conectarMandos(engine);
    app::registrarEscenas(engine);
    engine.subsystem<CinematicaDeLaPartida>().cinematica = false;
    ASSERT_TRUE(engine.loadInitialScene(kEscenaPrincipal));
    app::Opciones o;
    double ahora = 0.0;
    // The loop reads time through this lambda, which holds ahora by reference, so the test moves
    // the clock simply by adding to it.
    app::Bucle bucle(o, engine, &escritorio, nullptr, [&] { return ahora; });
    // Half a second of normal play, 30 steps of 1/60 s, so that the clocks have moved before the
    // pause.
    for (int i = 0; i < 30; ++i, ahora += 1.0 / 60.0) ASSERT_TRUE(bucle.paso());
    ASSERT_TRUE(escritorio.enPrimerPlano());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "no sound device, even a dummy one";
    // With channel -1, Mix_Paused returns how many channels are paused: none here, more than none
    // once in the background.
    EXPECT_EQ(Mix_Paused(-1), 0);

    auto& zibu = *engine.activeScene()->findFirst<ControladorChZibu>();
    const auto needs = [&] {
        return std::vector<int>{zibu.zibuSalud, zibu.zibuAlimentacion, zibu.zibuEstamina};
    };
    const auto before = needs();
    const double time = engine.clock().time, realtime = engine.clock().realtime;
    const auto frames = engine.clock().frameCount;

    window(GetParam().leave);
    ASSERT_TRUE(bucle.paso());
    EXPECT_FALSE(escritorio.enPrimerPlano());
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_GT(Mix_Paused(-1), 0);
    // An hour away: nothing runs.
    for (int i = 0; i < 3; ++i, ahora += 1200.0) ASSERT_TRUE(bucle.paso());
    EXPECT_EQ(engine.clock().frameCount, frames);
    EXPECT_EQ(engine.clock().time, time);

    // The first step takes in the return event; the second follows one ordinary frame later.
    window(GetParam().back);
    ASSERT_TRUE(bucle.paso());
    ahora += 1.0 / 60.0;
    ASSERT_TRUE(bucle.paso());
    EXPECT_TRUE(escritorio.enPrimerPlano());
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(Mix_Paused(-1), 0);
    // About 3600 s passed outside, yet at most 2.5 frames, some 0.042 s, may reach the game
    // clocks. The allowance covers the two steps just run, with half a frame to spare.
    EXPECT_LE(engine.clock().time - time, 2.5 / 60.0);
    EXPECT_LE(engine.clock().realtime - realtime, 2.5 / 60.0);
    EXPECT_EQ(needs(), before);
    EXPECT_TRUE(log.contains("Window: in the background; the game is paused"));
}

// Uses the parameterised fixture through TEST_F, so it runs once and must not call GetParam.
TEST_F(Background, F11AndAltEnterSwitchFullScreenRememberedAndMMutes) {
    std::string error;
    ASSERT_TRUE(escritorio.abrir(320, 240, error)) << error;
    rt::EngineConfig cfg;
    cfg.dataFolder = dir.path();
    cfg.contentFolder = ZIBU_CONTENT_DIR;
    rt::Engine engine(cfg, log);
    escritorio.conectar(engine);
    ASSERT_FALSE(escritorio.pantallaCompleta());
    // Queues a press and its release, then has the window handle both at once, without running an
    // engine frame.
    auto key = [&](SDL_Keycode k, Uint16 mod = 0) {
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = k;
            e.key.keysym.mod = mod;
            SDL_PushEvent(&e);
        }
        escritorio.eventos(engine);
    };
    key(SDLK_F11);
    EXPECT_TRUE(escritorio.pantallaCompleta());
    EXPECT_EQ(engine.settings().getInt(app::Escritorio::kAjustePantallaCompleta), 1);
    key(SDLK_RETURN, KMOD_LALT);
    EXPECT_FALSE(escritorio.pantallaCompleta());
    EXPECT_EQ(engine.settings().getInt(app::Escritorio::kAjustePantallaCompleta), 0);
    // The frame gives the input system its chance to report Enter; without it the check below
    // would prove little.
    engine.frame(1.0 / 60.0);
    EXPECT_FALSE(engine.subsystem<rt::Input>().keyPressed(rt::Key::Enter))
        << "Alt+Enter is the window's alone";

    ASSERT_NE(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    key(SDLK_m);
    EXPECT_TRUE(escritorio.silenciado());
    // A volume of -1 asks for the master volume without changing it.
    EXPECT_EQ(Mix_MasterVolume(-1), 0);
    key(SDLK_m);
    EXPECT_EQ(Mix_MasterVolume(-1), MIX_MAX_VOLUME);

    // The next run starts as the last one was left, unless the command line says otherwise.
    engine.settings().setInt(app::Escritorio::kAjustePantallaCompleta, 1);
    // The window was left out of full screen above, so turning full screen here can come only from
    // the stored 1. The second call passes false, which wins over that same stored 1.
    escritorio.conectar(engine);
    EXPECT_TRUE(escritorio.pantallaCompleta());
    escritorio.conectar(engine, false);
    EXPECT_FALSE(escritorio.pantallaCompleta());
}

// The case's name becomes the end of the test's name, as in /Unfocused.
INSTANTIATE_TEST_SUITE_P(
    App, Background,
    ::testing::Values(PauseCase{"Unfocused", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                      PauseCase{"Minimised", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
