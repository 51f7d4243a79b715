/*
 * Checks the info panel: its bars, labels and counts, the language arrows, the tabs and the
 * captions. SetUp leaves the panel open, so each fixture test starts there, changes the pet's
 * fields and reads text and fill back from the controls. The language is an index held by the pet,
 * 0 for Spanish and 1 for English.
 */
#include "home/ControladorUIInfo.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class InfoPanelTest : public test::HomeFixture {
  protected:
    void SetUp() override {
        loadHome();
        click("BotonInfo");
    }
    float fill(const std::string& name) { return obj(name).getComponent<rt::Image>()->fillAmount(); }
};

TEST_F(InfoPanelTest, BarsTextsAndMoneyFollowThePet) {
    zibu().zibuSalud = 57;
    zibu().zibuAlimentacion = 100;
    zibu().zibuEstamina = 3;
    zibu().zibuDinero = 1234;
    zibu().zibuLunas = {4, 0, 2, 0, 0, 7};
    frames(2);  // a label shows the value its bar had one frame before
    EXPECT_EQ(text("saludTexto"), "57 / 100");
    EXPECT_EQ(text("energiaTexto"), "3 / 100");
    // A fill is the need divided by 100, so 57 gives 0.57.
    EXPECT_FLOAT_EQ(fill("saludInfo"), 0.57f);
    EXPECT_FLOAT_EQ(fill("hambreInfo"), 1.0f);
    EXPECT_FLOAT_EQ(fill("energiaInfo"), 0.03f);
    EXPECT_EQ(text("textDinero"), "1234");
    std::string moons;
    // The space after each label keeps neighbouring counts apart, and is why the expected string
    // ends in one.
    for (int g = 1; g <= 5; ++g) moons += text("textLuna" + std::to_string(g)) + " ";
    EXPECT_EQ(moons, "0 2 0 0 7 ");  // grade 0's 4 is never shown
}

TEST_F(InfoPanelTest, TheLanguageArrowsWrapSaveAndRename) {
    // With two languages either arrow leads to the other one: back from 0 wraps to 1, and forward
    // from 1 wraps to 0.
    struct Step {
        const char* arrow;
        int from, to;
        const char* name;
    } steps[] = {
        {"IdiomaAnterior", 0, 1, "ENGLISH"},
        {"IdiomaSiguiente", 1, 0, "ESPANOL"},
        {"IdiomaSiguiente", 0, 1, "ENGLISH"},
        {"IdiomaAnterior", 1, 0, "ESPANOL"},
    };
    click("MenuInfoBotonSeccionOpciones");
    EXPECT_TRUE(shown("seccionOpciones"));
    EXPECT_FALSE(shown("seccionInfo"));
    for (const auto& s : steps) {
        zibu().seleccionIdioma = s.from;
        // Cleared for each step, so the save found below belongs to this click.
        log.clear();
        ASSERT_TRUE(click(s.arrow));
        EXPECT_EQ(zibu().seleccionIdioma, s.to) << s.arrow;
        EXPECT_EQ(text("textoIdiomas"), s.name);
        EXPECT_EQ(interfaceClip(), "clipUiItems");
        EXPECT_TRUE(log.contains("Datos guardados Zibu"));
    }
}

TEST_F(InfoPanelTest, TabsAndCloseLeaveThePanelOnItsInfoSection) {
    click("MenuInfoBotonSeccionOpciones");
    EXPECT_EQ(interfaceClip(), "clipUiSubMenu");
    // Closed with the options tab open, so reopening on the info section shows that the tab is not
    // remembered.
    click("MenuInfoBotonCerrar");
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    click("BotonInfo");
    EXPECT_TRUE(shown("seccionInfo"));
    EXPECT_FALSE(shown("seccionOpciones"));
}

TEST_F(InfoPanelTest, CaptionsTakeTheLanguageWhenShown) {
    zibu().seleccionIdioma = 0;
    click("MenuInfoBotonCerrar");
    click("BotonInfo");
    EXPECT_EQ(text("tituloInfo"), "Información");
    zibu().seleccionIdioma = 1;
    // The captions are compared after a close and reopen, since showing the panel is what takes
    // the new language.
    click("MenuInfoBotonCerrar");
    click("BotonInfo");
    EXPECT_EQ(text("tituloInfo"), "Information");
}

// TextoBarra is static, so this needs no engine or scene. A fraction is kept where there is one:
// 12.5 stays 12.5.
TEST(InfoTextTest, WholeNumbersPrintWithoutDecimals) {
    EXPECT_EQ(ControladorUIInfo::TextoBarra(57.0f), "57 / 100");
    EXPECT_EQ(ControladorUIInfo::TextoBarra(0.0f), "0 / 100");
    EXPECT_EQ(ControladorUIInfo::TextoBarra(12.5f), "12.5 / 100");
}

}  // namespace
