/*
 * Checks which panels of the home screen are shown, and which sound is heard, after each menu
 * operation. SetUp loads the home scene through the shared fixture; the tests then call the menu
 * component's operations directly or click the named controls, which also proves that the two are
 * bound. Visibility of the panels can be read as one string, so a panel left open fails a test
 * just as a missing one does. Tests that change the pet's fields run frames before they look,
 * because the buttons follow the pet frame by frame.
 */
#include "home/ControladorUIMenuPrincipal.hpp"
#include "pet/ChZibuMirarGirar.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class HomeMenuTest : public test::HomeFixture {
  protected:
    void SetUp() override { loadHome(); }
    // Gives one character per control, in the order of the list below: "00011000" means that the
    // food submenu and its close button are shown and the other six are not. The expected strings
    // in the tests depend on this order, so change both together.
    std::string panelsShown() {
        std::string out;
        for (const char* p :
             {"interfazMenuPrincipal", "interfazMenuInfo", "interfazMenuTienda", "interfazSubMenuAlimentos",
              "botonCerrarAlimentos", "interfazMenuJuegos", "interfazModoFoto", "interfazResurrecion"})
            out += shown(p) ? '1' : '0';
        return out;
    }
};

TEST_F(HomeMenuTest, EveryPanelButtonShowsExactlyItsRowWithItsSound) {
    auto& menu = get<ControladorUIMenuPrincipal>();
    struct Row {
        // A pointer to a member function lets one loop run every row on the same menu component.
        void (ControladorUIMenuPrincipal::*op)();
        const char* panels;
        const char* clip;
    } rows[] = {
        {&ControladorUIMenuPrincipal::BotonInfo, "01000000", "clipUiMenus"},
        {&ControladorUIMenuPrincipal::BotonTienda, "00100000", "clipUiMenus"},
        {&ControladorUIMenuPrincipal::BotonMenuJuegos, "00000100", "clipUiMenus"},
        {&ControladorUIMenuPrincipal::BotonModoFoto, "00000010", "clipUiMenus"},
        {&ControladorUIMenuPrincipal::BotonResurreccion, "00000001", "clipUiMenus"},
        {&ControladorUIMenuPrincipal::BotonSubMenuAlimentos, "00011000", "clipUiMenus"},  // food in stock
        {&ControladorUIMenuPrincipal::BotonCerrarGeneral, "10000000", "clipUiCerrar"},
    };
    EXPECT_EQ(panelsShown(), "10000000");
    for (const auto& r : rows) {
        // Opening the info panel first gives every row the same start, so an operation that fails
        // to hide it shows up in the string. It also leaves clipUiMenus as the last clip, so the
        // closing row has to start a sound of its own to pass.
        menu.BotonInfo();  // whatever was shown before
        (menu.*r.op)();
        EXPECT_EQ(panelsShown(), r.panels);
        EXPECT_EQ(interfaceClip(), r.clip);
    }
}

TEST_F(HomeMenuTest, TheButtonsOnScreenAreBoundToTheirOperations) {
    ASSERT_TRUE(click("BotonInfo"));
    EXPECT_TRUE(shown("interfazMenuInfo"));
    EXPECT_FALSE(click("BotonTienda"));  // hidden with the main menu: a finger finds nothing there
    ASSERT_TRUE(click("MenuInfoBotonCerrar"));
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    ASSERT_TRUE(click("BotonMenuJuegos"));
    ASSERT_TRUE(click("BotonCerrarGeneral"));  // the shown one of the several close buttons
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
}

TEST_F(HomeMenuTest, SleepAndReviveButtonsFollowThePetEveryFrame) {
    // The strip is expected exactly when one of its two buttons is. Stamina 10 offers sleep and 11
    // does not, which fixes the limit between them.
    struct Case {
        int salud, estamina;
        bool dormir;
        bool strip, revive, sleep;
    } cases[] = {
        {50, 10, false, true, false, true},    // tired and awake
        {50, 11, false, false, false, false},  // not tired enough
        {50, 10, true, false, false, false},   // tired but asleep
        {0, 50, false, true, true, false},     // dead
        {0, 5, false, true, true, false},      // dead and tired: no sleep offered
    };
    for (const auto& c : cases) {
        // One scene serves all the cases, so the three fields are written anew each time and
        // nothing is carried over.
        zibu().zibuSalud = c.salud;
        zibu().zibuEstamina = c.estamina;
        zibu().dormir = c.dormir;
        frames(2);  // the pet derives death, then the menu reads it
        EXPECT_EQ(shown("menuPrincipalAbajo"), c.strip) << c.salud << "/" << c.estamina;
        EXPECT_EQ(obj("BotonResurreccion").activeInHierarchy(), c.revive) << c.salud << "/" << c.estamina;
        EXPECT_EQ(obj("BotonDormir").activeInHierarchy(), c.sleep) << c.salud << "/" << c.estamina;
    }
}

TEST_F(HomeMenuTest, TheSleepButtonPutsThePetToSleepWithoutSaving) {
    // Stamina 8 is under the limit of 10, so the sleep button is there to be clicked after one
    // frame.
    zibu().zibuEstamina = 8;
    frames(1);
    ASSERT_TRUE(click("BotonDormir"));
    EXPECT_TRUE(zibu().dormir);
    // The click itself switches the button off, before another frame runs; the strip around it is
    // checked only after the next frame.
    EXPECT_FALSE(obj("BotonDormir").activeSelf());
    EXPECT_EQ(interfaceClip(), "clipUiMenus");
    EXPECT_FALSE(log.contains("Datos guardados Zibu"));
    frames(1);
    EXPECT_FALSE(shown("menuPrincipalAbajo"));
}

TEST_F(HomeMenuTest, TheFoodButtonOpensTheFoodMenuOrElseTheShopsFoodSection) {
    auto& tienda = get<ControladorTiendaItems>();
    auto& menu = get<ControladorUIMenuPrincipal>();
    auto& mirar = get<ChZibuMirarGirar>();
    // Emptying the whole stock first makes the test independent of what the pet starts with. One
    // kind with a count above zero is then enough to open the food menu.
    tienda.cantidadAlimentos.assign(tienda.cantidadAlimentos.size(), 0);
    tienda.cantidadAlimentos[2] = 2;
    menu.BotonSubMenuAlimentos();
    EXPECT_TRUE(shown("interfazSubMenuAlimentos"));
    EXPECT_TRUE(shown("botonCerrarAlimentos"));
    EXPECT_TRUE(mirar.RegresarZibu());

    tienda.cantidadAlimentos[2] = 0;
    // Closes the food menu left from the first half, so that what is shown afterwards comes from
    // the second press alone.
    menu.BotonCerrarGeneral();
    auto& interfaz = *get<ControladorSonidoPrincipal>().audioInterfaz;
    // Counted after the close, which plays a sound too. The last clip could not tell one start
    // from two, since both are clipUiMenus.
    const auto before = interfaz.playCount();
    menu.BotonSubMenuAlimentos();
    EXPECT_EQ(interfaz.playCount() - before, 2u);  // the menu sound, then the shop's again
    EXPECT_EQ(interfaceClip(), "clipUiMenus");
    EXPECT_TRUE(shown("interfazMenuTienda"));
    EXPECT_FALSE(shown("interfazSubMenuAlimentos"));
    for (const char* s : {"seccionSkins", "seccionAcc1", "seccionAcc2", "seccionAcc3"})
        EXPECT_FALSE(shown(s)) << s;
    EXPECT_TRUE(shown("seccionAlimentos"));
    EXPECT_TRUE(menu.previewAlimentos->activeSelf());
    EXPECT_FALSE(menu.previewSkins->activeSelf());
    EXPECT_FALSE(menu.accesorios1->activeSelf());
}

TEST_F(HomeMenuTest, ClosingPhotoModeEndsItForThePet) {
    auto& mirar = get<ChZibuMirarGirar>();
    // Photo mode is entered here by way of the info panel.
    click("BotonInfo");
    ASSERT_TRUE(click("BotonModoFoto"));
    EXPECT_TRUE(mirar.ModoFoto());
    EXPECT_TRUE(shown("interfazModoFoto"));
    ASSERT_TRUE(click("ModoFotoBotonCerrar"));
    // Closing has two effects to check: the pet leaves the mode and the main menu returns.
    EXPECT_FALSE(mirar.ModoFoto());
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
}

}  // namespace
