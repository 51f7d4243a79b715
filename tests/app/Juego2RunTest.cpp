#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

json correr(const test::TempDir& dir, const json& pasos, double segundos) {
    EXPECT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", pasos.dump()));
    auto o = app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir",
                                ZIBU_CONTENT_DIR, "--scene", kEscenaJuego2, "--seed", "1234", "--seconds",
                                std::to_string(segundos), "--script", (dir.path() / "s.json").string(),
                                "--dump", (dir.path() / "dump.json").string()});
    EXPECT_EQ(o.error, "");
    rt::Log log(false);
    EXPECT_EQ(app::ejecutar(o.opciones, log), 0);
    std::ifstream in(dir.path() / "dump.json");
    return json::parse(in);
}

json pool(const json& dump, const std::string& nombre) {
    for (const auto& p : dump["minigame"]["pools"])
        if (p["nombre"] == nombre) return p;
    return json();
}

// Start, put a finger down and slide the ship a unit right, keep it down to fire, until a rock or
// an enemy shot ends the game; then home, where the stars and the record are waiting.
TEST(Juego2Run, AScriptedGameFiresIsHitAndIsPaidAtHome) {
    test::TempDir dir;
    json pasos = json::array();
    pasos.push_back({{"t", 0.5}, {"click", "IniciarJuego"}});
    pasos.push_back({{"t", 1.0}, {"pointer", {640, 160}}, {"button", "down"}});
    for (int i = 1; i <= 10; ++i)
        pasos.push_back({{"t", 1.0 + i / 60.0}, {"pointer", {640 + 10 * i, 160}}, {"button", "move"}});

    // First the game alone, to read it at its end.
    const json fin = correr(dir, pasos, 90);
    int puntos = -1, zibucitos = 0;
    double segundos = 0;
    std::smatch m;
    const std::regex perdido(
        R"(Juego 2: perdido con (\d+) puntos y (\d+) zibucitos tras ([0-9.]+) s de juego)");
    for (const std::string l : fin["log"])
        if (std::regex_match(l, m, perdido)) {
            puntos = std::stoi(m[1]);
            zibucitos = std::stoi(m[2]);
            segundos = std::stod(m[3]);
        }
    ASSERT_GE(puntos, 1) << "the ship never lost, or scored nothing";
    EXPECT_GE(segundos, 10.0);
    EXPECT_EQ(fin["minigame"]["perder"], true);
    EXPECT_EQ(fin["minigame"]["puntajeLocal"], puntos);
    // The pools as the dump shows them: shots were fired and came back, nothing past a limit.
    const json balas = pool(fin, "balas"), rocas = pool(fin, "asteroides");
    ASSERT_TRUE(balas.is_object());
    ASSERT_TRUE(rocas.is_object());
    EXPECT_GE(balas["copias"].get<int>(), 2);
    EXPECT_EQ(balas["limite"], 10);
    EXPECT_EQ(rocas["limite"], 15);
    EXPECT_LE(rocas["enJuego"].get<int>(), 15);
    EXPECT_EQ(balas["enJuego"].get<int>() + balas["libres"].get<int>(), balas["copias"].get<int>());
    EXPECT_TRUE(pool(fin, "balasEnemigas1").is_object());
    EXPECT_TRUE(pool(fin, "balasEnemigas2").is_object());

    // The same game again, then home.
    test::TempDir otra;
    pasos.push_back({{"t", segundos + 6.0}, {"click", "EscenaPrincipal"}});
    const json casa = correr(otra, pasos, segundos + 9.0);
    EXPECT_EQ(casa["scene"], kEscenaPrincipal);
    EXPECT_EQ(casa["settings"]["HighscoreMapa2"], puntos);
    const json juego = json::parse(std::ifstream(std::string(ZIBU_CONTENT_DIR) + "/juego2.json"));
    ControladorMenuJuego::Niveles n{};
    for (std::size_t i = 0; i < 6; ++i) n[i] = juego["nivelesPuntaje"][i];
    EXPECT_EQ(casa["pet"]["zibuDinero"], 120 + ControladorMenuJuego::DineroGanado(puntos, n, zibucitos));
}

}  // namespace
