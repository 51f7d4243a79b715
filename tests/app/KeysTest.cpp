/*
 * Checks that keyboard and gamepad can work the game as the pointer does. The home tests run
 * inside the engine: they push key events, advance frames, and look at the focus, the visible
 * panels and the pet's data. The minigame tests run the whole game headless from a script of timed
 * key steps and read the dump. In both, an input takes effect only as frames go by, so a check has
 * to follow enough frames after the key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/Juego.hpp"
#include "app/Mandos.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/input/Input.hpp"
#include "platform/services/Files.hpp"
#include "platform/services/Log.hpp"
#include "platform/ui/FocusNavigator.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;
using nlohmann::json;
using rt::Key;

namespace {

class HomeKeysTest : public test::HomeFixture {
  protected:
    // The keys are connected to the engine before home is loaded, so each test begins on the home
    // scene with them working.
    void SetUp() override {
        app::conectarMandos(*engine);
        loadHome();
    }
    // A key pressed for `frames` frames and let go.
    void key(Key k, int held = 1) {
        // The frames while the key is down set how long the press lasts, which decides between a
        // tap and a hold. The two frames after the release let its effect arrive before the caller
        // checks anything.
        input().pushKey(k, true);
        frames(held);
        input().pushKey(k, false);
        frames(2);
    }
    rt::Input& input() { return engine->subsystem<rt::Input>(); }
    rt::FocusNavigator& nav() { return engine->subsystem<rt::FocusNavigator>(); }
    // An empty string means that nothing has the focus.
    std::string focused() { return nav().focused() ? nav().focused()->name() : ""; }
    // Names met by pressing Tab from nothing until the focus comes round again.
    std::vector<std::string> tabOrder() {
        // The loop stops when the first name comes up again, so that name is listed once and keeps
        // the focus afterwards. With the four buttons of the home menu it takes five presses and
        // ends on the first button. The limit of 60 ends the loop if the focus never returns to
        // its start.
        std::vector<std::string> seen;
        for (int i = 0; i < 60; ++i) {
            key(Key::Tab);
            if (!seen.empty() && focused() == seen.front()) break;
            seen.push_back(focused());
        }
        return seen;
    }
    // Takes a snapshot of which panels are visible, in a fixed order, so two states can be
    // compared as a whole. The names must exist in the active scene, because the result of find is
    // used directly.
    std::vector<bool> panels() {
        std::vector<bool> out;
        for (const char* p :
             {"interfazMenuPrincipal", "interfazMenuInfo", "interfazMenuTienda", "interfazSubMenuAlimentos",
              "interfazMenuJuegos", "interfazModoFoto", "interfazResurrecion"})
            out.push_back(engine->activeScene()->find(p)->activeInHierarchy());
        return out;
    }
};

// One panel of the home scene: how to reach it from the bare menu and which control closes it.
struct PanelCase {
    const char* name;
    std::vector<std::string> open;  // clicks that open the panel
    const char* closer;             // the panel's own close control
};

class EscapeAtEachPanel : public HomeKeysTest, public ::testing::WithParamInterface<PanelCase> {};

// Closes the panel three times, by Escape, by its own control and by the pad, and expects the same
// set of visible panels each time. It names no expected panel, so it holds wherever the close
// control leads.
TEST_P(EscapeAtEachPanel, DoesWhatThePanelsCloseControlDoes) {
    const auto& c = GetParam();
    // Clicks through to the panel, with 30 frames after each click so that the next control is
    // there to be clicked. A failed ASSERT leaves only this lambda, not the test.
    auto open = [&] {
        for (const auto& n : c.open) {
            ASSERT_TRUE(click(n)) << n;
            frames(30);
        }
    };
    open();
    const auto before = panels();
    key(Key::Escape);
    frames(30);
    const auto byEscape = panels();
    // Without this check, an Escape and a close control that both did nothing would count as
    // equal.
    EXPECT_NE(byEscape, before) << "Escape changed nothing";

    open();
    // The second comparison is fair only if it starts from the same state as the first.
    ASSERT_EQ(panels(), before);
    ASSERT_TRUE(click(c.closer));
    // key() runs 2 frames after the release and the test 30 more, so 32 frames here give the close
    // control the same time.
    frames(32);
    EXPECT_EQ(byEscape, panels());

    open();
    key(Key::PadB);  // the pad's back button too
    frames(30);
    EXPECT_EQ(byEscape, panels());
}

// Photo mode lies behind the info panel and needs two clicks; the shop and the minigames panel
// share one close control.
INSTANTIATE_TEST_SUITE_P(
    Home, EscapeAtEachPanel,
    ::testing::Values(PanelCase{"Info", {"BotonInfo"}, "MenuInfoBotonCerrar"},
                      PanelCase{"Photo", {"BotonInfo", "BotonModoFoto"}, "ModoFotoBotonCerrar"},
                      PanelCase{"Shop", {"BotonTienda"}, "BotonCerrarGeneral"},
                      PanelCase{"Food", {"BotonSubMenuAlimentos"}, "botonCerrarAlimentos"},
                      PanelCase{"Minigames", {"BotonMenuJuegos"}, "BotonCerrarGeneral"}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(HomeKeysTest, EscapeOnTheBareMenuDoesNothing) {
    const auto before = panels();
    key(Key::Escape);
    EXPECT_EQ(panels(), before);
    // Escape must not leave home either, which the list of panels alone would not show.
    EXPECT_EQ(engine->activeScene()->name(), kEscenaPrincipal);
}

TEST_F(HomeKeysTest, TabGoesThroughTheHomeMenuInReadingOrderAndShiftTabBack) {
    const auto order = tabOrder();
    EXPECT_EQ(order, (std::vector<std::string>{"BotonInfo", "BotonTienda", "BotonSubMenuAlimentos",
                                               "BotonMenuJuegos"}));
    EXPECT_TRUE(nav().ringShown());
    EXPECT_TRUE(engine->persistentScene().find("AnilloFoco")->activeInHierarchy());
    // Shift is held down around the whole Tab press, since key() only handles one key.
    input().pushKey(Key::Shift, true);
    key(Key::Tab);
    input().pushKey(Key::Shift, false);
    frames(1);
    // tabOrder() left the focus on the first button, so one step back wraps round to the last.
    EXPECT_EQ(focused(), order.back());
    // The pointer hides the ring, as on a phone.
    input().pushPointerMove(5, 5);
    // Press and release get a frame each, so the pointer is seen down before it is up.
    input().pushPointerButton(rt::PointerButton::Primary, true);
    frames(1);
    input().pushPointerButton(rt::PointerButton::Primary, false);
    frames(1);
    EXPECT_FALSE(engine->persistentScene().find("AnilloFoco")->activeInHierarchy());
}

TEST_F(HomeKeysTest, EnterOpensTheFocusedPanelAndTheShopIsReachableByTabAndArrows) {
    while (focused() != "BotonTienda") key(Key::Tab);
    key(Key::Enter);
    frames(30);
    ASSERT_TRUE(shown("interfazMenuTienda"));
    // The list is taken with the shop open, so a control of the home menu in it would mean the
    // focus can reach behind the panel.
    const auto order = tabOrder();
    ASSERT_FALSE(order.empty());
    // Only what the open shop offers: nothing behind it.
    for (const char* behind : {"BotonInfo", "BotonTienda", "BotonDormir"})
        EXPECT_EQ(std::count(order.begin(), order.end(), behind), 0) << behind;
    for (const char* in :
         {"BotonCerrarGeneral", "MenuTiendaBotonSeccionSkin", "MenuTiendaBotonSeccionAcc1", "ClicComprar"})
        EXPECT_EQ(std::count(order.begin(), order.end(), in), 1) << in;
    // The tabs run left to right along one row.
    const auto at = [&](const std::string& n) {
        // Gives the position of a name in the Tab order; a name that was not met gives the length
        // of the list.
        return std::find(order.begin(), order.end(), n) - order.begin();
    };
    EXPECT_LT(at("MenuTiendaBotonSeccionSkin"), at("MenuTiendaBotonSeccionAcc1"));
    EXPECT_LT(at("MenuTiendaBotonSeccionAcc1"), at("MenuTiendaBotonSeccionAcc2"));
    EXPECT_EQ(at("MenuTiendaBotonSeccionAcc2") - at("MenuTiendaBotonSeccionAcc1"), 1);
    // Right from a tab is the next tab.
    nav().focus(engine->activeScene()->find("MenuTiendaBotonSeccionAcc1"));
    // Right and the pad's left must undo each other, which also shows that arrows and pad move the
    // same focus.
    key(Key::Right);
    EXPECT_EQ(focused(), "MenuTiendaBotonSeccionAcc2");
    key(Key::PadLeft);
    EXPECT_EQ(focused(), "MenuTiendaBotonSeccionAcc1");
}

TEST_F(HomeKeysTest, EnterHeldOnTheBuyButtonBuysAndATapDoesNot) {
    // The item is picked from the catalogue at run time, so the test does not depend on a fixed
    // item or price.
    const json catalogo = json::parse(std::ifstream(std::string(ZIBU_CONTENT_DIR) + "/catalogo.json"));
    int n = -1, precio = 0;
    // Entry 0 is skipped. The first later entry is taken that is not tied to an event, has no
    // second price and costs at most the 120 stars given to the pet below. A price that is not
    // listed counts as 0.
    for (std::size_t i = 1; i < catalogo["accesorios1"].size() && n < 0; ++i) {
        const auto& a = catalogo["accesorios1"][i];
        if (!a.contains("evento") && a.value("precio2", 0) == 0 && a.value("precio1", 0) <= 120) {
            n = static_cast<int>(i);
            precio = a.value("precio1", 0);
        }
    }
    ASSERT_GT(n, 0);
    zibu().zibuDinero = 120;
    ASSERT_TRUE(click("BotonTienda"));
    frames(30);
    ASSERT_TRUE(click("MenuTiendaBotonSeccionAcc1"));
    frames(10);
    ASSERT_TRUE(click("InfoZibuAcc1_" + std::to_string(n)));
    frames(10);
    nav().focus(&obj("ClicComprar"));
    // The press lasts 6 frames against 90 for the one that buys, so the stars must still be 120
    // here.
    key(Key::Enter, 6);  // a tap: not long enough to buy
    EXPECT_EQ(zibu().zibuDinero, 120);
    key(Key::Enter, 90);
    frames(10);
    // Payment and ownership are checked together: a price of 50, say, would leave 70 stars and set
    // the item's flag.
    EXPECT_EQ(zibu().zibuDinero, 120 - precio);
    EXPECT_TRUE(get<ControladorTiendaItems>().zibuAccesorio1.at(static_cast<std::size_t>(n)));
}

// A minigame's screens: Escape closes the options as their close button does, and from the start
// screen goes home.
TEST(MinigameKeys, EscapeClosesTheOptionsThenGoesHome) {
    test::TempDir dir;
    const std::string guion = R"([{"t": 0.5, "click": "MenuOpciones"}, {"t": 1.0, "key": "Escape"},
                                  {"t": 1.5, "key": "Escape"}])";
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", guion));
    // The same script is run three times and stopped at different moments, as the dump shows only
    // the end of a run: 0.9 s is after the click, 1.4 s after the first Escape and 3.0 s after the
    // second.
    for (double segundos : {0.9, 1.4, 3.0}) {
        auto o = app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir",
                                    ZIBU_CONTENT_DIR, "--scene", kEscenaJuego1, "--seconds",
                                    std::to_string(segundos), "--script", (dir.path() / "s.json").string(),
                                    "--dump", (dir.path() / "d.json").string()});
        rt::Log log(false);
        ASSERT_EQ(app::ejecutar(o.opciones, log), 0);
        const json d = json::parse(std::ifstream(dir.path() / "d.json"));
        bool opciones = false;
        for (const auto& obj : d["objects"])
            if (obj["name"] == "menuOpciones") opciones = obj["activeInHierarchy"];
        if (segundos < 1.0) {
            EXPECT_TRUE(opciones);
        }
        if (segundos > 1.0 && segundos < 1.5) {
            EXPECT_FALSE(opciones);
            EXPECT_EQ(d["scene"], kEscenaJuego1);
        }
        if (segundos > 2.0) {
            EXPECT_NE(d["scene"], kEscenaJuego1) << "Escape on the start screen goes home";
        }
    }
}

// Minigame 1 from the keyboard and from a pad: the focus starts the game, the key jumps.
struct GameCase {
    // The keys are given by the names that script steps use; the first field names the test.
    const char* name;
    const char* start;  // the key that focuses and presses the start button
    const char* jump;
};

class Minigame1ByKeys : public ::testing::TestWithParam<GameCase> {};

// Frames before which the star jumps (as in the tapped game), each a frame early: a key is turned
// into a finger that lands in the next frame.
constexpr int kSaltos[] = {67,  80,  93,  106, 122, 151, 164, 177, 206, 219, 232, 259,
                           272, 290, 311, 327, 346, 362, 385, 398, 419, 436, 454, 472,
                           491, 509, 529, 542, 567, 580, 597, 620, 633, 656, 669};

// The fixed seed matters: the list of jump frames fits only the obstacles that this seed produces.
TEST_P(Minigame1ByKeys, IsPlayedAndLostWithAScore) {
    test::TempDir dir;
    // Aims half a frame before the wanted one, so rounding of the clock cannot push the step into
    // the next frame. Frame 10 becomes 9.5 / 60 = 0.158 s.
    auto t = [](int frame) { return (frame - 0.5) / 60.0; };
    json pasos = json::array();
    // The first press only brings up the focus; the same key has to be pressed again to start the
    // game.
    pasos.push_back({{"t", t(10)}, {"key", GetParam().start}, {"hold", 0.0}});  // the focus shows
    pasos.push_back({{"t", t(28)}, {"key", GetParam().start}, {"hold", 0.0}});  // IniciarJuego
    // For the entry 67 the key goes down at (65 - 0.5) / 60 = 1.075 s, ahead of the jump, and is
    // held for 0.05 s, about three frames.
    for (int f : kSaltos) pasos.push_back({{"t", t(f - 2)}, {"key", GetParam().jump}, {"hold", 0.05}});
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "s.json", pasos.dump()));
    // The last jump is due at frame 669, about 11.2 s, so 14 s leave time for the star to fall or
    // hit something and for the loss to be logged.
    auto o =
        app::leerOpciones({"--headless", "--data-dir", dir.path().string(), "--content-dir", ZIBU_CONTENT_DIR,
                           "--scene", kEscenaJuego1, "--seed", "1234", "--seconds", "14", "--script",
                           (dir.path() / "s.json").string(), "--dump", (dir.path() / "dump.json").string()});
    ASSERT_EQ(o.error, "");
    rt::Log log(false);
    ASSERT_EQ(app::ejecutar(o.opciones, log), 0);
    const json d = json::parse(std::ifstream(dir.path() / "dump.json"));
    const std::regex perdido(
        R"(Juego 1: perdido con (\d+) puntos y (\d+) zibucitos tras ([0-9.]+) s de juego)");
    std::smatch m;
    int puntos = -1;
    double segundos = 0;
    for (const std::string l : d["log"])
        if (std::regex_match(l, m, perdido)) {
            puntos = std::stoi(m[1]);
            segundos = std::stod(m[3]);
        }
    ASSERT_GE(puntos, 1) << "the star never lost, or scored nothing";
    EXPECT_GE(segundos, 8.0) << "the keys did not keep the star up";
    // The data directory is new, so there is no older record and the score of this game must
    // become the record.
    EXPECT_EQ(d["settings"]["HighscoreMapa1"], puntos);
}

// On the pad one button does both jobs, so starting the game and jumping must not get in each
// other's way.
INSTANTIATE_TEST_SUITE_P(App, Minigame1ByKeys,
                         ::testing::Values(GameCase{"Keyboard", "Enter", "Space"},
                                           GameCase{"Pad", "PadA", "PadA"}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
