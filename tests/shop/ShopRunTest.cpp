/*
 * Plays the whole game headless inside the test process and checks the JSON dump it leaves. A run
 * writes a timed script into the test's folder, parses a command line, executes the game to its
 * end and reads the dump back. Runs within one test share that folder, so what an earlier run
 * saved is there for the next, which is how the restart is tested. The other test feeds the
 * calendar from a local server, by option and by environment variable, then checks the fallback to
 * the device clock and the refusal of malformed addresses.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "tests/shop/ServidorLocal.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

// The game run as the binary runs it, headless, with a script; the dump it writes.
class ShopRunTest : public ::testing::Test {
  protected:
    json run(std::vector<std::string> extra, const std::string& guion = "[]") {
        // The checks here are EXPECT because ASSERT returns without a value, which a method
        // returning json cannot do; after a failure the run carries on.
        EXPECT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", std::string_view(guion)));
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      dir.path().string(),
                                      "--content-dir",
                                      ZIBU_CONTENT_DIR,
                                      "--scene",
                                      kEscenaPrincipal,
                                      "--script",
                                      (dir.path() / "s.json").string(),
                                      "--dump",
                                      (dir.path() / "dump.json").string()};
        // The extra arguments go last, after the fixed ones.
        args.insert(args.end(), extra.begin(), extra.end());
        auto o = app::leerOpciones(args);
        EXPECT_EQ(o.error, "");
        rt::Log log(false);
        EXPECT_EQ(app::ejecutar(o.opciones, log), 0);
        std::ifstream in(dir.path() / "dump.json");
        // A missing or malformed dump makes parse throw, which also fails the test.
        return json::parse(in);
    }
    static std::map<std::string, json> porRuta(const json& d) {
        std::map<std::string, json> out;
        // If two objects share a path, the later one in the dump replaces the earlier.
        for (const auto& o : d["objects"]) out[o["path"]] = o;
        return out;
    }
    static bool enLog(const json& d, const std::string& linea) {
        // The whole line has to match; a log line that merely contains the text does not count.
        for (const auto& l : d["log"])
            if (l == linea) return true;
        return false;
    }
    test::TempDir dir;
};

TEST_F(ShopRunTest, AScriptedPlayerBuysAHatWearsItAndStillWearsItAfterARestart) {
    // A slot-1 hat that hides the antennae, always offered and within a new game's stars.
    std::ifstream f(std::string(ZIBU_CONTENT_DIR) + "/catalogo.json");
    const json catalogo = json::parse(f);
    int n = -1, precio = 0;
    // Entry 0 is skipped, and n turning positive ends the search at the first match. A key missing
    // from an entry reads as false or 0, so a hat without a price would pass as free.
    for (std::size_t i = 1; i < catalogo["accesorios1"].size() && n < 0; ++i) {
        const auto& a = catalogo["accesorios1"][i];
        if (a.value("noAntenas", false) && !a.contains("evento") && a.value("precio2", 0) == 0 &&
            a.value("precio1", 0) <= 120) {
            n = static_cast<int>(i);
            precio = a.value("precio1", 0);
        }
    }
    ASSERT_GT(n, 0);
    // The name is spliced into the script below. There the buy button is held for 1.2 s, then
    // pressed again for 0.1 s, and the last click at 7.5 s leaves half a second before the run
    // ends.
    const std::string boton = "InfoZibuAcc1_" + std::to_string(n);
    // The run opens on the cinematic: start is pressed first and the menu shows 3.5 s later.
    auto d = run({"--seconds", "8"}, R"([
        {"t": 0.2, "click": "BotonPressStart"},
        {"t": 4.5, "click": "BotonTienda"},
        {"t": 5.0, "click": "MenuTiendaBotonSeccionAcc1"},
        {"t": 5.5, "click": ")" + boton + R"("},
        {"t": 5.7, "press": "ClicComprar"},
        {"t": 6.9, "release": "ClicComprar"},
        {"t": 7.2, "press": "ClicComprar"},
        {"t": 7.3, "release": "ClicComprar"},
        {"t": 7.5, "click": "BotonCerrarGeneral"}
    ])");
    // A new game holds 120 stars, so a hat costing 50 would leave 70.
    EXPECT_EQ(d["pet"]["zibuDinero"], 120 - precio);
    EXPECT_EQ(d["pet"]["seleccionZibuAccesorio1"], n);
    EXPECT_EQ(d["pet"]["zibuAntenas"], false);
    EXPECT_EQ(d["inventory"]["zibuAccesorio1"][static_cast<std::size_t>(n)], true);
    EXPECT_EQ(d["shop"]["acc1Seleccion"], n);
    EXPECT_EQ(d["shop"]["skinSeleccion"], 0);
    // Headless runs ask no time service unless told: the device clock decides.
    EXPECT_TRUE(enLog(d, "Fecha Local"));
    EXPECT_EQ(d["calendar"]["conexionOnline"], false);
    // Adding or removing a calendar field in the dump means changing this count.
    EXPECT_EQ(d["calendar"].size(), 19u);

    // Same folder, empty script: the hat can come only from what the first run saved.
    auto again = porRuta(run({"--frames", "2"}));
    const std::string cabeza = "Zibu/Modelo/Cuerpo/Cabeza/Acc1_";
    // A path absent from the dump yields null, which equals neither true nor false, so a renamed
    // object fails here too.
    EXPECT_EQ(again["Zibu/Modelo/Cuerpo/Antenas"]["active"], false);
    EXPECT_EQ(again[cabeza + std::to_string(n)]["active"], true);
    EXPECT_EQ(again[cabeza + "0"]["active"], false);
}

TEST_F(ShopRunTest, TheTimeServiceAddressComesFromTheCommandLineOrTheEnvironment) {
    test::ServidorLocal srv(test::ServidorLocal::respuesta("datetime: 2024-10-31T12:00:00+00:00\n"));
    const std::string url = srv.url("/api/timezone/America/Lima.txt");
    auto d = run({"--frames", "2", "--time-service", url});
    EXPECT_EQ(d["calendar"]["conexionOnline"], true);
    EXPECT_EQ(d["calendar"]["halloween"], true);
    EXPECT_EQ(d["calendar"]["octubre"], true);
    EXPECT_FALSE(enLog(d, "Fecha Local"));

    // The game runs in this process and sees the variable; it is unset right after so that later
    // runs do not inherit it.
    setenv("ZIBU_TIME_SERVICE", url.c_str(), 1);
    d = run({"--frames", "2"});
    unsetenv("ZIBU_TIME_SERVICE");
    EXPECT_EQ(d["calendar"]["conexionOnline"], true);

    // Nothing answers on this port, yet the run must still exit with 0 and use the local date.
    d = run({"--frames", "2", "--time-service", test::kPuertoCerrado});  // the option wins over all
    EXPECT_EQ(d["calendar"]["conexionOnline"], false);
    EXPECT_TRUE(enLog(d, "Fecha Local"));

    // In turn: a foreign scheme, no scheme, no host, and a space in the host. Parsing alone must
    // refuse them, with an error naming the option.
    for (const char* malo : {"ftp://example.org/x", "worldtimeapi.org/api", "http://", "http://a b"}) {
        auto o = app::leerOpciones({"--time-service", malo});
        EXPECT_NE(o.error.find("--time-service"), std::string::npos) << malo;
    }
}

}  // namespace
