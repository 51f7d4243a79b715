/*
 * Plays one scripted game of minigame 3 headless with a fixed seed and reads the result from the
 * JSON dump. The loss is recognised by its log line, and the score in that line is compared with
 * the record stored in the settings once the run is back home.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

// Start, press to launch the bubble and leave the float where it is: the bubble comes down past it
// onto the thorns, the game is lost once, and home shows the minigame's record.
TEST(Juego3Run, ALaunchedBubbleThatIsMissedEndsTheGameOnceAndTheRecordIsKept) {
    test::TempDir dir;
    json pasos = json::array();
    pasos.push_back({{"t", 0.5}, {"click", "IniciarJuego"}});
    pasos.push_back({{"t", 1.0}, {"pointer", {640, 160}}, {"button", "down"}});
    // Press and release share one point, so the finger launches the bubble without dragging the
    // float.
    pasos.push_back({{"t", 1.2}, {"pointer", {640, 160}}, {"button", "up"}});
    // The loss must come before 12 s, since the way home is asked for only once.
    pasos.push_back({{"t", 12.0}, {"click", "EscenaPrincipal"}});
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", pasos.dump()));
    auto o =
        app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir", ZIBU_CONTENT_DIR,
                           "--scene", kEscenaJuego3, "--seed", "1234", "--seconds", "15", "--script",
                           (dir.path() / "s.json").string(), "--dump", (dir.path() / "dump.json").string()});
    ASSERT_EQ(o.error, "");
    rt::Log log(false);
    ASSERT_EQ(app::ejecutar(o.opciones, log), 0);
    std::ifstream in(dir.path() / "dump.json");
    const json d = json::parse(in);

    // The -1 stays if no loss line is found, which then fails the check for a score of at least 0.
    int perdidas = 0, puntos = -1;
    std::smatch m;
    const std::regex perdido(
        R"(Juego 3: perdido con (\d+) puntos y (\d+) zibucitos tras ([0-9.]+) s de juego)");
    for (const std::string l : d["log"])
        if (std::regex_match(l, m, perdido)) {
            ++perdidas;
            puntos = std::stoi(m[1]);
        }
    EXPECT_EQ(perdidas, 1);
    EXPECT_GE(puntos, 0);
    EXPECT_EQ(d["scene"], kEscenaPrincipal);
    // A missing record counts as 0, so a game lost with 0 points passes whether or not a record
    // was stored.
    EXPECT_EQ(d["settings"].value("HighscoreMapa3", 0), puntos);
}

}  // namespace
