/*
 * Plays the game headless through the option parser and app::ejecutar, then checks what it leaves
 * behind. A test writes its script or save files into a temporary directory, calls run() with its
 * extra options, and compares the returned JSON dump, the log inside it and the files on disk with
 * expected values. That directory is the state shared by the runs of one test: a save left by one
 * run, or written by hand, is what the next run loads. Input files must therefore be in place
 * before run() is called.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "app/Juego.hpp"
#include "core/NombresEscenas.hpp"
#include "core/records/DatosJugador.hpp"
#include "core/records/DatosTienda.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

class HeadlessRunTest : public ::testing::Test {
  protected:
    // Runs the game as the binary would, returns the dump.
    json run(std::vector<std::string> extra, int* code = nullptr) {
        // These options are common to the runs, so a second run in one test writes its dump to the
        // same path as the first.
        std::vector<std::string> args{"--headless",
                                      "--data-dir",
                                      dir.path().string(),
                                      "--content-dir",
                                      ZIBU_CONTENT_DIR,
                                      "--dump",
                                      (dir.path() / "dump.json").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        auto o = app::leerOpciones(args);
        // A parser error fails the test here, so a bad scene name or script passed on purpose has
        // to get through leerOpciones and be refused by ejecutar.
        EXPECT_EQ(o.error, "");
        rt::Log log(false);
        const int rc = app::ejecutar(o.opciones, log);
        if (code) *code = rc;
        std::ifstream in(dir.path() / "dump.json");
        // The dump is parsed only when the run returned 0. After a failed run the file may be
        // absent or left over from an earlier run, so the caller gets a null value instead.
        return rc == 0 ? json::parse(in) : json();
    }
    // GoogleTest builds a new fixture for each test, so saves pass between the runs of one test
    // but not from one test to another.
    test::TempDir dir;
};

TEST_F(HeadlessRunTest, ThirtyFiveMinutesAtHomeTireThePetWhichSleepsItOffAndTheFilesLoadAgain) {
    // The first arrival of a run opens on the cinematic, which holds the needs until start is pressed.
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json",
                                     std::string_view(R"([{"t": 0.2, "click": "BotonPressStart"}])")));
    auto d =
        run({"--scene", kEscenaPrincipal, "--seconds", "2100", "--script", (dir.path() / "s.json").string()});
    EXPECT_EQ(d["scene"], kEscenaPrincipal);
    // 2100 s at 60 frames a second make 126000 frames.
    EXPECT_EQ(d["frames"], 126000);
    // Feeding loses 30 steps in the 600 s awake, one per 20 s, so it goes from 100 to 70 and then
    // stays there during the sleep.
    const auto& pet = d["pet"];
    // Stamina falls one step every 6 s and is empty after 600 s (the timers start in the first
    // frame); an exhausted pet falls asleep by itself, which stops the feeding steps after 30 of
    // them, and it rests back to full stamina within 100 s and sleeps on until woken.
    EXPECT_EQ(pet["zibuAlimentacion"], 70);
    EXPECT_EQ(pet["zibuSalud"], 100);
    EXPECT_EQ(pet["zibuEstamina"], 100);
    EXPECT_EQ(pet["dormir"], true);
    EXPECT_EQ(pet["zibuLunas"].size(), 6u);
    EXPECT_EQ(d["inventory"]["zibuSkins"][0], true);

    // The dump shows the state in memory; the file shows what the next start will load, so the
    // same values are checked again there.
    auto read = rt::readFileLimited(dir.path() / "player.zibu", 4096);
    auto saved = leerDatosJugador(read.bytes);
    // This has to be an ASSERT: the lines below dereference datos, which holds nothing when the
    // file could not be read.
    ASSERT_TRUE(saved.datos) << saved.error;
    EXPECT_EQ(saved.datos->zibuSalud, 100);
    EXPECT_EQ(saved.datos->zibuAlimentacion, 70);
    EXPECT_EQ(saved.datos->zibuEstamina, 100);
    EXPECT_TRUE(saved.datos->dormir);

    // The inventory is saved only by purchases and meals: write it once so both files exist.
    ASSERT_FALSE(
        rt::writeFileAtomic(dir.path() / "tienda.zibu",
                            escribirDatosTienda(DatosTienda{
                                std::vector<bool>{true, true}, {}, {}, {}, std::vector<std::int32_t>{4}})));
    // The same directory is used again, so this start finds both files. Two frames are too short
    // for a feeding step, which takes 20 s, so the 70 must come back unchanged.
    auto again = run({"--scene", kEscenaPrincipal, "--frames", "2"});
    std::vector<std::string> lines = again["log"];
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Datos Cargados Zibu"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "Datos Cargados Items"), lines.end());
    EXPECT_EQ(again["pet"]["zibuAlimentacion"], 70);
    EXPECT_EQ(again["pet"]["dormir"], true);
    EXPECT_EQ(again["inventory"]["zibuSkins"][1], true);
    // A list that short comes from before food 0 was set aside: its counts move up one place.
    EXPECT_EQ(again["inventory"]["cantidadAlimentos"][0], 0);
    EXPECT_EQ(again["inventory"]["cantidadAlimentos"][1], 4);
}

TEST_F(HeadlessRunTest, TheDumpListsObjectsWithTheirFlagsAndTheSettings) {
    auto d = run({"--scene", kEscenaPrincipal, "--frames", "3", "--seed", "9"});
    // Both flags start false, so an object that is absent from the dump fails the test just as one
    // with wrong values does.
    bool zibu = false, general = false;
    for (const auto& o : d["objects"]) {
        if (o["name"] == "Zibu") zibu = o["active"] == true && o["activeInHierarchy"] == true;
        // The general controller is expected under the scene name for objects that outlive a scene
        // change, not under the home scene.
        if (o["name"] == "ControladorGeneral") general = o["scene"] == "DontDestroyOnLoad";
    }
    EXPECT_TRUE(zibu);
    EXPECT_TRUE(general);
    EXPECT_TRUE(d["settings"].is_object());
    EXPECT_EQ(d["frames"], 3);
}

TEST_F(HeadlessRunTest, TheIntroIsTheFirstSceneAndBadInputStopsBeforeTheRun) {
    // With no --scene option the run opens on the intro.
    auto d = run({"--frames", "2"});
    EXPECT_EQ(d["scene"], kEscenaIntro);

    // Starting from 0 makes sure that the 2 checked below was set by the run.
    int code = 0;
    run({"--scene", "Nowhere"}, &code);
    EXPECT_EQ(code, 2);
    ASSERT_FALSE(
        rt::writeFileAtomic(dir.path() / "bad.json", std::string_view(R"([{"t": 1, "wave": "Zibu"}])")));
    // "wave" is not a kind of step the script reader accepts. The run ends with code 2, as for the
    // unknown scene, instead of skipping the step.
    run({"--script", (dir.path() / "bad.json").string()}, &code);
    EXPECT_EQ(code, 2);
}

TEST_F(HeadlessRunTest, AScriptStepNamingNoObjectIsLoggedAndSkipped) {
    ASSERT_FALSE(
        rt::writeFileAtomic(dir.path() / "s.json", std::string_view(R"([{"t": 0.5, "click": "Nadie"}])")));
    auto d =
        run({"--scene", kEscenaPrincipal, "--seconds", "1", "--script", (dir.path() / "s.json").string()});
    std::vector<std::string> lines = d["log"];
    // The whole line is compared, including the six decimals of the time. The run itself still
    // ends with code 0, or run() would have returned a null value with no log.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "script: no scene object named 'Nadie' for the click step at t=0.500000; skipped"),
              lines.end());
}

}  // namespace

namespace {

TEST_F(HeadlessRunTest, AScriptedResurrectionIsPaidAndReachesTheSaveWithTheNextFeedingStep) {
    // The pet starts dead with 7 stars. The resurrection takes 3 of them, leaving 4, and sets
    // health to 15 and feeding to 30; the third entry of zibuLunas drops from 9 to 5.
    DatosJugador dead;
    dead.zibuSalud = 0;
    dead.zibuAlimentacion = 0;
    dead.zibuEstamina = 50;
    dead.zibuDinero = 7;
    dead.zibuLunas = std::vector<std::int32_t>{0, 5, 9, 9, 0, 1};
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "player.zibu", escribirDatosJugador(dead)));
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", std::string_view(R"([
        {"t": 0.2, "click": "BotonPressStart"},
        {"t": 5, "click": "BotonResurreccion"},
        {"t": 6, "press": "ClicComprar1"},
        {"t": 7, "release": "ClicComprar1"}
    ])")));
    // The buy button is held from 6 s to 7 s. Ending at 21 s leaves time for one feeding step
    // after the purchase, which writes the save, but not for a second one, which would give 28.
    auto d =
        run({"--scene", kEscenaPrincipal, "--seconds", "21", "--script", (dir.path() / "s.json").string()});
    auto saved = leerDatosJugador(rt::readFileLimited(dir.path() / "player.zibu", 4096).bytes);
    ASSERT_TRUE(saved.datos) << saved.error;
    EXPECT_EQ(saved.datos->zibuSalud, 15);
    EXPECT_EQ(saved.datos->zibuAlimentacion, 29);  // the 30 of the resurrection less the step's one
    EXPECT_EQ(saved.datos->zibuDinero, 4);
    // Comparing the whole list also proves that the other five entries were left alone.
    EXPECT_EQ(*saved.datos->zibuLunas, (std::vector<std::int32_t>{0, 5, 5, 9, 0, 1}));
    // Indexing by name keeps the checks short. A name that is not in the dump yields a null value,
    // so its comparison fails without a crash.
    std::map<std::string, json> byName;
    for (const auto& o : d["objects"]) byName[o["name"]] = o;
    EXPECT_EQ(byName["interfazMenuPrincipal"]["activeInHierarchy"], true);
    EXPECT_EQ(byName["interfazResurrecion"]["activeInHierarchy"], false);
    EXPECT_EQ(byName["audioMusica"]["audio"]["clip"], "clipMusica1");
    // The expected level equals 20 * log10(0.5), which is not a round number, hence the tolerance.
    EXPECT_NEAR(d["mixer"]["musica"].get<double>(), -6.0206, 1e-3);
}

TEST_F(HeadlessRunTest, AClickOnAHiddenControlDoesNothing) {
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json",
                                     std::string_view(R"([{"t": 0.5, "click": "IdiomaSiguiente"}])")));
    auto d =
        run({"--scene", kEscenaPrincipal, "--seconds", "1", "--script", (dir.path() / "s.json").string()});
    std::vector<std::string> lines = d["log"];
    // This message differs from the one for an unknown name: the control exists in the scene, but
    // a click cannot reach it while it is hidden.
    EXPECT_NE(
        std::find(
            lines.begin(), lines.end(),
            "script: 'IdiomaSiguiente' is hidden or not usable; the click step at t=0.500000 did nothing"),
        lines.end());
}

}  // namespace

namespace {

// The parameter picks the input device for the drag: true for a finger, false for the mouse.
class ScriptedFeeding : public HeadlessRunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(ScriptedFeeding, ADragOfAFoodOntoThePetFeedsItByMouseOrByFinger) {
    DatosJugador hungry;
    hungry.zibuSalud = 80;
    hungry.zibuAlimentacion = 40;
    hungry.zibuEstamina = 80;
    hungry.zibuLunas = std::vector<std::int32_t>(6, 0);
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "player.zibu", escribirDatosJugador(hungry)));
    std::string script = R"([
        {"t": 0.2, "click": "BotonPressStart"},
        {"t": 5, "click": "BotonSubMenuAlimentos"},
        {"t": 6, "drag": {"from": "Alimento_1", "to": "Zibu", "seconds": 0.6, "touch": TOUCH}},
        {"t": 7.5, "click": "botonCerrarAlimentos"},
        {"t": 8, "tap": "Zibu", "hold": 0.05}
    ])";
    // The script is valid JSON only after this replacement. The search is case-sensitive, so it
    // finds the placeholder and not the "touch" key; 5 is the placeholder's length.
    script.replace(script.find("TOUCH"), 5, GetParam() ? "true" : "false");
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", std::string_view(script)));
    // Nine seconds end before the first feeding step, so feeding is exactly 40 + 10 = 50.
    auto d =
        run({"--scene", kEscenaPrincipal, "--seconds", "9", "--script", (dir.path() / "s.json").string()});
    // Food 1 of the catalogue (the first food; 0 is none) adds 10 to feeding; a new game holds 3 of it.
    EXPECT_EQ(d["pet"]["zibuAlimentacion"], 50);
    EXPECT_EQ(d["inventory"]["cantidadAlimentos"][1], 2);
    // A meal saves the inventory, so the count of 3 - 1 = 2 must be on disk as well as in the
    // dump.
    auto tienda = leerDatosTienda(rt::readFileLimited(dir.path() / "tienda.zibu", 4096).bytes);
    ASSERT_TRUE(tienda.datos) << tienda.error;
    EXPECT_EQ((*tienda.datos->cantidadAlimentos)[1], 2);
    std::map<std::string, json> byName;
    for (const auto& o : d["objects"]) byName[o["name"]] = o;
    const std::string voice = byName["audioVoces"]["audio"]["clip"];
    // rfind with position 0 tests for a prefix: the clip name may end in any variant, and the
    // comparison holds only if the name starts with this text.
    EXPECT_EQ(voice.rfind("clipVocesComer", 0), 0u) << voice;
    const std::string strike = byName["audioSFX"]["audio"]["clip"];
    EXPECT_EQ(strike.rfind("clipSfxGolpe", 0), 0u) << strike;  // the tap struck it, back on the home menu
}

}  // namespace

// Bool() yields false and then true, which become the test name endings Mouse and Finger.
INSTANTIATE_TEST_SUITE_P(App, ScriptedFeeding, ::testing::Bool(),
                         [](const auto& i) { return std::string(i.param ? "Finger" : "Mouse"); });

namespace {

TEST_F(HeadlessRunTest, PlayOnTheIntroGoesHomeThroughTheTransition) {
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json",
                                     std::string_view(R"([{"t": 0.5, "click": "activarAutentificador"}])")));
    // The click at 0.5 s leaves 2.5 s for the transition to finish and home to load.
    auto d = run({"--seconds", "3", "--script", (dir.path() / "s.json").string()});
    EXPECT_EQ(d["scene"], kEscenaPrincipal);
}

}  // namespace
