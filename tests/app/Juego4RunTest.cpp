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

// Start, steer a little and let the rover drive on: it picks up a cell or more on its way, and sooner
// or later it runs dry or meets a crystal or a missile; the game is lost once, and home shows the
// minigame's record. The way home is asked for a few times, as the game-over screen comes whenever
// the loss does.
TEST(Juego4Run, ADriveRoundThePlanetEndsOnceAndTheRecordIsKept) {
    test::TempDir dir;
    json pasos = json::array();
    pasos.push_back({{"t", 0.5}, {"click", "IniciarJuego"}});
    pasos.push_back({{"t", 3.0}, {"pointer", {200, 300}}, {"button", "down"}});
    pasos.push_back({{"t", 3.6}, {"pointer", {200, 300}}, {"button", "up"}});
    for (double t : {40.0, 60.0, 80.0}) pasos.push_back({{"t", t}, {"click", "EscenaPrincipal"}});
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", pasos.dump()));
    auto o =
        app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir", ZIBU_CONTENT_DIR,
                           "--scene", kEscenaJuego4, "--seed", "1234", "--seconds", "85", "--script",
                           (dir.path() / "s.json").string(), "--dump", (dir.path() / "dump.json").string()});
    ASSERT_EQ(o.error, "");
    rt::Log log(false);
    ASSERT_EQ(app::ejecutar(o.opciones, log), 0);
    std::ifstream in(dir.path() / "dump.json");
    const json d = json::parse(in);

    int perdidas = 0, puntos = -1;
    std::smatch m;
    const std::regex perdido(
        R"(Juego 4: perdido con (\d+) puntos y (\d+) zibucitos tras ([0-9.]+) s de juego)");
    for (const std::string l : d["log"])
        if (std::regex_match(l, m, perdido)) {
            ++perdidas;
            puntos = std::stoi(m[1]);
        }
    EXPECT_EQ(perdidas, 1);
    EXPECT_GE(puntos, 1);
    EXPECT_EQ(d["scene"], kEscenaPrincipal);
    EXPECT_EQ(d["settings"].value("HighscoreMapa4", -1), puntos);
}

}  // namespace
