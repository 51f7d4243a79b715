/*
 * Starts minigame 1 on a private copy of the content folder in which a test has overwritten some
 * files, and checks that bad content costs a log line and not the game. Each test calls write
 * first and start afterwards, since the files must be in place when the engine loads the scene. It
 * then looks at the shared log and at the values the scene's objects ended up with.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "minigames/game1/EscenaJuego1.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

// The game's content with some files replaced.
class ContenidoTest : public ::testing::Test {
  protected:
    // The whole folder is copied so that write can replace files without touching the real
    // content.
    ContenidoTest() {
        std::filesystem::copy(ZIBU_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
    }
    // Replaces the whole file; the temporary stream closes at the end of the statement, so the
    // text is on disk before start runs.
    void write(const std::string& file, const std::string& text) {
        std::ofstream(content.path() / file) << text;
    }
    // Both scene sets are registered before the load by name, and one frame is run before the
    // engine is handed over. The caller's engine is destroyed at the end of the test body, before
    // the fixture's log and folders.
    std::unique_ptr<rt::Engine> start() {
        rt::EngineConfig cfg;
        cfg.dataFolder = data.path();
        cfg.contentFolder = content.path();
        auto engine = std::make_unique<rt::Engine>(cfg, log);
        registrarEscenasInicio(*engine);
        registrarEscenaJuego1(*engine);
        EXPECT_TRUE(engine->loadInitialScene(kEscenaJuego1));
        engine->frame(1.0 / 60.0);
        return engine;
    }
    test::TempDir content, data;
    rt::Log log{false};
};

TEST_F(ContenidoTest, AnUnreadableFileIsLoggedAndTheMinigameStillPlaysOnItsOwnValues) {
    // One file is cut off in the middle of a list; the other is valid JSON but an array where
    // named entries are expected.
    write("juego1.json", "{ \"nivelesPuntaje\": [1, 2,");
    write("sonidos_juegos.json", "[]");
    auto engine = start();
    EXPECT_NE(log.lines().end(),
              std::find_if(log.lines().begin(), log.lines().end(), [](const std::string& l) {
                  return l.find("juego1.json is not valid JSON; its defaults are used") != std::string::npos;
              }));
    auto& menu = *engine->activeScene()->findFirst<ControladorMenuJuego>();
    EXPECT_EQ(menu.nivelesPuntaje, (ControladorMenuJuego::Niveles{3, 10, 20, 35, 50, 75}));
    auto& ui = engine->subsystem<rt::UISystem>();
    ASSERT_TRUE(ui.click(*ui.findControl("IniciarJuego")));
    // Four seconds without a tap, enough for the star to fall and lose.
    for (int i = 0; i < 240; ++i) engine->frame(1.0 / 60.0);
    EXPECT_TRUE(menu.perder);  // untouched, the star fell: the game ran
}

TEST_F(ContenidoTest, BadValuesTakeTheirDefaultsOneByOneWithALineEach) {
    // Each entry breaks one rule: three levels where six are needed, a mass below 0.05, a word for
    // a radius, an unknown shape, a colour name without hex digits. The size 0.5 is good and must
    // survive beside them.
    write("juego1.json", R"({
      "nivelesPuntaje": [1, 2, 3],
      "estrella": {"masa": -2, "radio": "grande", "modelo": [{"shape": "dodecahedron"}]},
      "piso": {"color": "verde"},
      "zibucito": {"tamano": 0.5, "eje": "y"}
    })");
    write("textos_juegos.json", R"({"IniciarJuego": "Jugar"})");
    auto engine = start();
    for (const char* line : {
             "juego1.json: 'nivelesPuntaje' must be six whole numbers in 0..999; the default is used",
             "juego1.json estrella: 'masa' must be a number in 0.050000..100.000000; the default is used",
             "juego1.json estrella: 'radio' must be a number in 0.050000..3.000000; the default is used",
             "juego1.json piso: 'color' must be a colour #rrggbb; the default is used",
             "textos_juegos.json: 'IniciarJuego' needs a caption [es, en]; the default is used",
         })
        EXPECT_TRUE(log.contains(line)) << line;
    auto& scene = *engine->activeScene();
    // The refused mass of -2 gives way to the default of 2.
    EXPECT_FLOAT_EQ(scene.find("Player")->getComponent<rt::Rigidbody>()->mass(), 2.0f);
    EXPECT_NE(scene.find("Player")->findDescendant("Forma"), nullptr);  // a plain ball for the broken model
    // A valid value is still taken from a file that holds bad ones.
    EXPECT_FLOAT_EQ(scene.find("Zibucito")->transform().scale.x, 0.5f);
    auto& ui = engine->subsystem<rt::UISystem>();
    EXPECT_TRUE(ui.click(*ui.findControl("IniciarJuego")));
}

}  // namespace
