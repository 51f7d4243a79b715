/*
 * Checks the two text parsers that set up a run, leerOpciones for the command line and leerGuion
 * for the JSON script of timed input steps, and the help text. Both parsers return a result with
 * an error string, empty on success, beside the parsed values. Good input is checked field by
 * field, bad input by its exact message, so rewording a message means changing the tables here.
 */
#include <gtest/gtest.h>

#include "app/Guion.hpp"
#include "app/Opciones.hpp"
#include "core/NombresEscenas.hpp"

using namespace zibu::app;
using zibu::kEscenaPrincipal;

namespace {

// seconds, frames and dataDir are dereferenced because they may be absent; the size is split into
// its two numbers, 800x600 giving width 800 and height 600.
TEST(OptionsTest, GoodCommandLines) {
    auto r = leerOpciones({"--headless", "--scene", kEscenaPrincipal, "--seed", "7", "--seconds", "2100",
                           "--frames", "10", "--data-dir", "/tmp/d", "--dump", "o.json", "--size", "800x600",
                           "--script", "s.json"});
    ASSERT_EQ(r.error, "");
    EXPECT_TRUE(r.opciones.headless);
    EXPECT_EQ(r.opciones.scene, kEscenaPrincipal);
    EXPECT_EQ(r.opciones.seed, 7u);
    EXPECT_DOUBLE_EQ(*r.opciones.seconds, 2100.0);
    EXPECT_EQ(*r.opciones.frames, 10);
    EXPECT_EQ(r.opciones.dataDir->string(), "/tmp/d");
    EXPECT_EQ(r.opciones.width, 800);
    EXPECT_EQ(r.opciones.height, 600);
}

// The rows cover different ways to fail: an unknown name, a missing value, trailing text as in
// 12x, and values that are well formed but not accepted. A word starting with a dash is still
// taken as the value, so '-3' is reported as a bad seed and not as an unknown option. 'nan' is
// refused although it can be read as a floating-point number, and 10x10 falls under the minimum of
// 64.
TEST(OptionsTest, BadCommandLinesSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--scene"}, "--scene needs a value"},
        {{"--seconds", "-1"}, "--seconds needs a non-negative number, got '-1'"},
        {{"--seconds", "nan"}, "--seconds needs a non-negative number, got 'nan'"},
        {{"--frames", "12x"}, "--frames needs a non-negative integer, got '12x'"},
        {{"--seed", "-3"}, "--seed needs a non-negative integer, got '-3'"},
        {{"--size", "10x10"}, "--size needs WxH in pixels (64..16384), got '10x10'"},
        {{"--size", "1280"}, "--size needs WxH in pixels (64..16384), got '1280'"},
        {{"--touch-emulation", "maybe"}, "--touch-emulation needs on or off, got 'maybe'"},
        {{"--data-dir", ""}, "--data-dir needs a folder, got an empty one"},
        {{"--content-dir", ""}, "--content-dir needs a folder, got an empty one"},
        {{"--make-pictures", ""}, "--make-pictures needs a folder, got an empty one"},
        {{"--pictures-key", "12g"}, "--pictures-key needs a cache key in hex, got '12g'"},
    };
    for (const auto& c : cases) EXPECT_EQ(leerOpciones(c.args).error, c.error);
}

// The steps are written out of order on purpose: the touch at t = 6 comes first in the text but
// must end up sixth. After sorting, the times are 1.5, 2, 3.2, 4, 5, 6, 6, so index 0 is the click
// and index 4 the drag.
TEST(ScriptTest, EveryStepKindParsesAndStepsComeInTimeOrder) {
    auto r = leerGuion(R"([
        {"t": 6, "touch": [640, 360], "phase": "moved"},
        {"t": 1.5, "click": "BotonInfo"},
        {"t": 2, "press": "ClicComprar1"},
        {"t": 3.2, "release": "ClicComprar1"},
        {"t": 4, "tap": "Zibu", "hold": 0.1},
        {"t": 5, "drag": {"from": "Alimento_1", "to": [10, 20], "seconds": 0.6, "touch": true}},
        {"t": 6, "pointer": [640, 360], "button": "down"}
    ])");
    ASSERT_EQ(r.error, "");
    ASSERT_EQ(r.pasos.size(), 7u);
    EXPECT_EQ(r.pasos[0].tipo, TipoPaso::Click);
    EXPECT_EQ(r.pasos[0].control, "BotonInfo");
    EXPECT_EQ(r.pasos[4].desde.objeto, "Alimento_1");
    // A drag's ends may each be an object's name or a pixel pair; here it starts at an object and
    // ends at (10, 20), so pixeles[1] is 20.
    EXPECT_FALSE(r.pasos[4].hasta.esObjeto());
    EXPECT_FLOAT_EQ(r.pasos[4].hasta.pixeles[1], 20.0f);
    EXPECT_TRUE(r.pasos[4].tactil);
    EXPECT_EQ(r.pasos[5].tipo, TipoPaso::Touch);  // stable: the touch came first among t = 6
    // A pointer step keeps its button value in fase.
    EXPECT_EQ(r.pasos[6].fase, "down");
}

// The option has three states: no value when neither switch is given, otherwise true or false.
// With both given the later one wins, so a switch added at the end overrides an earlier one.
TEST(OptionsTest, FullScreenOrWindowIsTheLastOneSaid) {
    EXPECT_FALSE(leerOpciones({}).opciones.fullscreen.has_value());
    EXPECT_EQ(leerOpciones({"--fullscreen"}).opciones.fullscreen, true);
    EXPECT_EQ(leerOpciones({"--fullscreen", "--windowed"}).opciones.fullscreen, false);
}

// Looks for plain substrings, and a failure prints the word that was not found.
TEST(OptionsTest, TheHelpNamesEveryScenePadKeyAndVariable) {
    const std::string help = textoAyuda();
    for (const char* s : {"Intro", "Principal", "EscenaTransicion", "Juego_1", "Juego_2", "Juego_3", "Juego_4", "Escape",
                          "F11", "Alt+Enter", "Tab", "XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME",
                          "XDG_PICTURES_DIR", "ZIBU_CONTENT_DIR", "ZIBU_TIME_SERVICE", "ZIBU_ACCOUNT_ISSUER",
                          "ZIBU_ACCOUNT_CLIENT_ID", "ZIBU_LOG_ECHO", "SDL_VIDEODRIVER", "--fullscreen", "--windowed"})
        EXPECT_NE(help.find(s), std::string::npos) << s;
}

TEST(ScriptTest, AKeyStepHoldsTheKey) {
    auto r = leerGuion(R"([{"t": 1, "key": "PadA", "hold": 1.5}, {"t": 2, "key": "Escape"}])");
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.pasos[0].tipo, TipoPaso::Key);
    EXPECT_EQ(r.pasos[0].control, "PadA");
    EXPECT_DOUBLE_EQ(r.pasos[0].hold, 1.5);
    // Without a hold of its own, a key step gets 0.1.
    EXPECT_DOUBLE_EQ(r.pasos[1].hold, 0.1);
}

// Steps are numbered from 1 in the order written, so in the two-step script the second is the one
// named.
TEST(ScriptTest, ABadStepIsAnErrorBeforeTheRun) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"{", "script is not valid JSON"},
        {R"({"t": 1})", "script must be a JSON array of steps"},
        {R"([{"t": 1, "jump": "Zibu"}])", "script step 1: unknown step kind 'jump'"},
        {R"([{"t": 1, "click": "A"}, {"click": "B"}])", "script step 2: missing 't'"},
        {R"([{"t": -1, "click": "A"}])", "script step 1: 't' must be a number of at least 0.000000"},
        {R"([{"t": 1, "click": "A", "tap": "B"}])",
         "script step 1: a step has one kind, found 'click' and 'tap'"},
        {R"([{"t": 1, "click": ""}])", "script step 1: 'click' must be a non-empty string"},
        {R"([{"t": 1, "click": "A", "extra": 1}])", "script step 1: unknown field 'extra'"},
        {R"([{"t": 1, "drag": {"from": "A"}}])", "script step 1: 'drag' needs 'from' and 'to'"},
        {R"([{"t": 1, "pointer": [1], "button": "down"}])",
         "script step 1: 'pointer' must be [x, y] in pixels"},
        {R"([{"t": 1, "pointer": [1, 2], "button": "left"}])",
         "script step 1: 'button' must be \"down\", \"up\" or \"move\""},
        {R"([{"t": 1, "touch": [1, 2], "phase": "tickled"}])",
         "script step 1: 'phase' must be began, moved, stationary, ended or cancelled"},
        {R"([{"t": 1, "key": "Hyper"}])", "script step 1: unknown key 'Hyper'"},
        {R"([{"t": 1, "key": "Enter", "hold": -1}])", "script step 1: 'hold' must be a number of at least 0.000000"},
    };
    for (const auto& c : cases) {
        auto r = leerGuion(c.script);
        EXPECT_EQ(r.error, c.error) << c.script;
        // One bad step discards the whole script: in that two-step case the valid first click is
        // not returned either.
        EXPECT_TRUE(r.pasos.empty());
    }
}

}  // namespace
