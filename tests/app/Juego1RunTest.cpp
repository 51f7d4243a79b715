#include <gtest/gtest.h>

#include <cmath>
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

// Frames (counted from the start of the run) before which a finger taps the star: a steady hover
// through the first obstacles, which all come at the spawners' height, and on until the star hits one.
constexpr int kToques[] = {67,  80,  93,  106, 122, 151, 164, 177, 206, 219, 232, 259,
                           272, 290, 311, 327, 346, 362, 385, 398, 419, 436, 454, 472,
                           491, 509, 529, 542, 567, 580, 597, 620, 633, 656, 669};

json objeto(const json& dump, const std::string& nombre) {
    for (const auto& o : dump["objects"])
        if (o["name"] == nombre) return o;
    return json();
}

TEST(Juego1Run, AScriptedGameIsPaidAtHomeWithItsRecordAndTheFeedingItCost) {
    test::TempDir dir;
    // Just before the frame it is meant for, whatever the rounding of the run's clock.
    auto t = [](int frame) { return (frame - 0.5) / 60.0; };
    json pasos = json::array();
    pasos.push_back({{"t", t(30)}, {"click", "IniciarJuego"}});
    for (int f : kToques) pasos.push_back({{"t", t(f)}, {"tap", "Player"}, {"hold", 0.05}});
    pasos.push_back({{"t", 15.0}, {"click", "EscenaPrincipal"}});
    // The first arrival home of a run opens on the cinematic.
    pasos.push_back({{"t", 16.5}, {"click", "BotonPressStart"}});
    pasos.push_back({{"t", 21.0}, {"click", "BotonMenuJuegos"}});
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", pasos.dump()));

    auto o =
        app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir", ZIBU_CONTENT_DIR,
                           "--scene", kEscenaJuego1, "--seed", "1234", "--seconds", "23", "--script",
                           (dir.path() / "s.json").string(), "--dump", (dir.path() / "dump.json").string()});
    ASSERT_EQ(o.error, "");
    rt::Log log(false);
    ASSERT_EQ(app::ejecutar(o.opciones, log), 0);
    std::ifstream in(dir.path() / "dump.json");
    const json d = json::parse(in);

    // The game was played and lost: its score, collectibles and length are in the log.
    std::smatch m;
    int puntos = -1, zibucitos = -1;
    double segundos = 0;
    const std::regex perdido(
        R"(Juego 1: perdido con (\d+) puntos y (\d+) zibucitos tras ([0-9.]+) s de juego)");
    for (const std::string l : d["log"])
        if (std::regex_match(l, m, perdido)) {
            puntos = std::stoi(m[1]);
            zibucitos = std::stoi(m[2]);
            segundos = std::stod(m[3]);
        }
    ASSERT_GE(puntos, 1) << "the star never lost, or scored nothing";
    ASSERT_GE(segundos, 10.0) << "too short a game to feel in the pet's feeding";

    // Back home: the stars paid, the record in the panel, the feeding the play time took.
    EXPECT_EQ(d["scene"], kEscenaPrincipal);
    const json juego = json::parse(std::ifstream(std::string(ZIBU_CONTENT_DIR) + "/juego1.json"));
    ControladorMenuJuego::Niveles n{};
    for (std::size_t i = 0; i < 6; ++i) n[i] = juego["nivelesPuntaje"][i];
    const int estrellas = ControladorMenuJuego::DineroGanado(puntos, n, zibucitos);
    EXPECT_GT(estrellas, 0);
    EXPECT_EQ(d["pet"]["zibuDinero"], 120 + estrellas);
    EXPECT_EQ(d["settings"]["HighscoreMapa1"], puntos);
    char cuatro[8];
    std::snprintf(cuatro, sizeof cuatro, "%04d", puntos);
    EXPECT_EQ(objeto(d, "highscoreMapaJuego")["text"], cuatro);
    EXPECT_EQ(objeto(d, "interfazMenuJuegos")["activeInHierarchy"], true);
    EXPECT_EQ(d["pet"]["zibuAlimentacion"], 100 - static_cast<int>(std::floor(segundos / 10.0)));
    EXPECT_EQ(d["pet"]["zibuSalud"], 100);
}

}  // namespace
