/*
 * Drives the shop through its tabs and item buttons and reads back what the player would see:
 * tints, texts, sections, previews and markers. Tests write the inventory, the pet's data or the
 * selection directly, then open the shop, change tab or let a frame go so that the interface takes
 * it up. The step differs by what is checked: tints and offers follow the showing of a section,
 * and the quantity and price texts follow a frame. The last test feeds raw pointer input to the
 * preview.
 */
#include <glm/gtc/quaternion.hpp>

#include "app/Guion.hpp"
#include "platform/input/Input.hpp"
#include "shop/ZibuPreview.hpp"
#include "tests/shop/ShopFixture.hpp"

using namespace zibu;

namespace {

class ItemButtonsTest : public test::ShopFixture {};

TEST_F(ItemButtonsTest, ButtonsAreLightExactlyWhenTheirItemIsOwned) {
    inventario().zibuSkins[2] = true;
    inventario().zibuAccesorio3[4] = true;
    inventario().cantidadAlimentos.assign(inventario().cantidadAlimentos.size(), 0);
    // Food is owned by count and not by a flag, so one food is given 2 and the rest 0.
    inventario().cantidadAlimentos[1] = 2;
    abrir();
    EXPECT_TRUE(claro("InfoZibuSkins_0"));  // the default skin is always owned
    EXPECT_TRUE(claro("InfoZibuSkins_2"));
    EXPECT_FALSE(claro("InfoZibuSkins_1"));
    // Each channel is 0x55, 85 of 255 or about a third, with full opacity: the item is darkened,
    // not faded.
    EXPECT_EQ(tinte("InfoZibuSkins_1"), glm::vec4(0x55 / 255.0f, 0x55 / 255.0f, 0x55 / 255.0f, 1.0f));
    pestana("MenuTiendaBotonSeccionAcc3");
    EXPECT_TRUE(claro("InfoZibuAcc3_4"));
    EXPECT_FALSE(claro("InfoZibuAcc3_3"));
    pestana("MenuTiendaBotonSeccionAlimentos");
    EXPECT_TRUE(claro("InfoZibuAlimentos_1"));
    EXPECT_FALSE(claro("InfoZibuAlimentos_0"));
    // Eaten down to 0 elsewhere: dark when the food section is next shown.
    pestana("MenuTiendaBotonSeccionSkin");
    inventario().cantidadAlimentos[1] = 0;
    pestana("MenuTiendaBotonSeccionAlimentos");
    EXPECT_FALSE(claro("InfoZibuAlimentos_1"));
    catalogo().alimentoSeleccion = 1;
    frames(1);
    EXPECT_EQ(text("textoCantidadAlimento"), "x0");
}

TEST_F(ItemButtonsTest, SeasonalItemsNotOwnedAreOfferedOnlyOnTheirDays) {
    // 2 October 2023 is a Monday, so neither halloween nor finDeSemana holds and only the month
    // can offer the skin.
    struct Case {
        std::tm fecha;
        bool poseida;
        bool ofrecida;
    } cases[] = {
        {dia(2023, 3, 7), false, false},
        {dia(2023, 10, 31), false, true},
        {dia(2023, 10, 2), false, true},  // the month is enough
        {dia(2023, 3, 7), true, true},    // an owned item is never hidden
    };
    for (const auto& c : cases) {
        // The date is given when the scene is loaded, so each case gets an engine and a scene of
        // its own.
        makeEngine();
        cargar(c.fecha);
        int calabaza = -1;
        for (std::size_t n = 0; n < catalogo().zibuInfoSkin.size(); ++n) {
            const auto& e = catalogo().zibuInfoSkin[n]->evento;
            // Searched by event and not by a fixed index, so the catalogue can be reordered. With
            // several matches the last one is used.
            if (std::find(e.begin(), e.end(), "halloween") != e.end()) calabaza = static_cast<int>(n);
        }
        ASSERT_GE(calabaza, 0) << "a skin of the halloween event";
        // Set before opening, so that the shop sees the ownership when it decides which buttons to
        // offer.
        inventario().zibuSkins[static_cast<std::size_t>(calabaza)] = c.poseida;
        abrir();
        const std::string boton = "InfoZibuSkins_" + std::to_string(calabaza);
        EXPECT_EQ(obj(boton).activeSelf(), c.ofrecida) << c.fecha.tm_mon + 1 << "/" << c.fecha.tm_mday;
        EXPECT_TRUE(obj("InfoZibuSkins_1").activeSelf());  // no events: always offered
        if (c.ofrecida) {
            EXPECT_EQ(claro(boton), c.poseida);
        }
    }
}

TEST_F(ItemButtonsTest, TheTextsShowMoneyPricesTheNameInTheLanguageAndGradeZeroAsGradeOne) {
    zibu().zibuDinero = 321;
    // Indexed by grade: grade 3 shows entry 3, which is 6, and grade 0 is taken as 1 and shows
    // entry 1, which is 4. Entry 0, the 9, must not appear.
    zibu().zibuLunas = {9, 4, 5, 6, 7, 8};
    zibu().seleccionIdioma = 1;
    abrir();
    auto* skin = catalogo().zibuInfoSkin[3];
    skin->precio1 = 180;
    skin->precio2 = 0;
    skin->grado = 0;
    ASSERT_TRUE(click("InfoZibuSkins_3"));
    frames(1);
    EXPECT_EQ(catalogo().skinSeleccion, 3);
    EXPECT_EQ(text("textoNombreItems"), skin->idiomas[1]);
    EXPECT_EQ(text("textoDineroTienda"), "321");
    EXPECT_EQ(text("textoPrecio1"), "180");
    EXPECT_EQ(text("textoLunasTienda"), "4");  // grade 0 shows the grade-1 count
    // Changed with the skin still selected and no new click, so the next frame alone has to bring
    // the new values to the labels.
    skin->precio2 = 2;
    skin->grado = 3;
    frames(1);
    EXPECT_EQ(text("textoLunasTienda"), "6");
    EXPECT_EQ(text("textoPrecio2"), "2");
    zibu().seleccionIdioma = 0;
    pestana("MenuTiendaBotonSeccionAcc1");
    EXPECT_EQ(text("textoNombreItems"), catalogo().zibuInfoAcc1[0]->idiomas[0]);
}

TEST_F(ItemButtonsTest, TheNameLabelNamesTheSelectionAtTheFirstOpeningAndAfterTheFoodShortcut) {
    const auto idioma = static_cast<std::size_t>(zibu().seleccionIdioma);
    abrir();
    EXPECT_EQ(text("textoNombreItems"), catalogo().zibuInfoSkin[0]->idiomas[idioma]);
    ASSERT_TRUE(click("BotonCerrarGeneral"));
    inventario().cantidadAlimentos.assign(inventario().cantidadAlimentos.size(), 0);
    catalogo().alimentoSeleccion = 2;
    ASSERT_TRUE(click("BotonSubMenuAlimentos"));  // nothing to eat: the shop opens on its foods
    frames(1);
    EXPECT_EQ(text("textoNombreItems"), catalogo().zibuInfoAlimentos[2]->idiomas[idioma]);
}

TEST_F(ItemButtonsTest, EachTabShowsItsSectionAndPreviewsWithTheSubMenuSound) {
    abrir();
    // The shop opens on its skins, so that tab comes last: every click in the table leads to
    // another section than the one shown.
    struct Case {
        const char* tab;
        const char* seccion;
        bool preview;
        int grupo;  // accessory group shown, 0 none
        bool alimentos;
    } cases[] = {
        {"MenuTiendaBotonSeccionAcc2", "seccionAcc2", true, 2, false},
        {"MenuTiendaBotonSeccionAlimentos", "seccionAlimentos", false, 0, true},
        {"MenuTiendaBotonSeccionAcc1", "seccionAcc1", true, 1, false},
        {"MenuTiendaBotonSeccionAcc3", "seccionAcc3", true, 3, false},
        {"MenuTiendaBotonSeccionSkin", "seccionSkins", true, 0, false},
    };
    auto& p = tienda();
    for (const auto& c : cases) {
        pestana(c.tab);
        EXPECT_EQ(interfaceClip(), "clipUiSubMenu") << c.tab;
        // All five are checked, so a section left open beside the new one is caught.
        for (const char* s :
             {"seccionSkins", "seccionAcc1", "seccionAcc2", "seccionAcc3", "seccionAlimentos"})
            EXPECT_EQ(obj(s).activeSelf(), std::string(s) == c.seccion) << c.tab << " " << s;
        // activeInHierarchy also sees a preview hidden through a parent, where its own flag may
        // still be on.
        EXPECT_EQ(p.zibuPreview->activeInHierarchy(), c.preview) << c.tab;
        EXPECT_EQ(p.accesorios1->activeInHierarchy(), c.grupo == 1) << c.tab;
        EXPECT_EQ(p.accesorios2->activeInHierarchy(), c.grupo == 2) << c.tab;
        EXPECT_EQ(p.accesorios3->activeInHierarchy(), c.grupo == 3) << c.tab;
        EXPECT_EQ(p.previewAlimentos->activeInHierarchy(), c.alimentos) << c.tab;
    }
    // The close button puts the shop back on its skins for the next opening.
    pestana("MenuTiendaBotonSeccionAlimentos");
    ASSERT_TRUE(click("BotonCerrarGeneral"));
    frames(1);
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    EXPECT_FALSE(p.zibuPreview->activeInHierarchy());  // the world preview goes with the panel
    abrir();
    EXPECT_TRUE(obj("seccionSkins").activeSelf());
    EXPECT_TRUE(p.zibuPreview->activeInHierarchy());
}

TEST_F(ItemButtonsTest, TheHomeMenusFoodShortcutOpensTheFoodsAndTheTabsBringThePreviewBack) {
    inventario().cantidadAlimentos.assign(inventario().cantidadAlimentos.size(), 0);
    ASSERT_TRUE(click("BotonSubMenuAlimentos"));  // nothing to eat: the shop's foods
    frames(2);
    auto& p = tienda();
    EXPECT_TRUE(obj("seccionAlimentos").activeSelf());
    EXPECT_FALSE(p.zibuPreview->activeInHierarchy());
    EXPECT_TRUE(p.previewAlimentos->activeInHierarchy());
    pestana("MenuTiendaBotonSeccionAcc1");
    EXPECT_TRUE(p.zibuPreview->activeInHierarchy());
    EXPECT_TRUE(p.accesorios1->activeInHierarchy());
}

TEST_F(ItemButtonsTest, ThePreviewWearsTheSelectionAndEachCategoryKeepsItsOwn) {
    abrir();
    auto& t = catalogo();
    // zibuPartes holds the antennas at 0, the body at 1 and the face at 2. As a lambda, this reads
    // the colour anew at each use.
    const auto cuerpoPreview = [&] { return colorDe(*t.zibuPartes[1]); };
    ASSERT_TRUE(click("InfoZibuSkins_2"));
    frames(1);
    EXPECT_EQ(cuerpoPreview(), t.zibuInfoSkin[2]->zibuSkinCuerpo.color);
    EXPECT_EQ(colorDe(*t.zibuPartes[2]), t.zibuInfoSkin[2]->zibuSkinRostro.color);

    pestana("MenuTiendaBotonSeccionAcc2");
    EXPECT_EQ(cuerpoPreview(), t.zibuPreviewMaterial[0].color);  // the plain look outside the skins
    ASSERT_TRUE(click("InfoZibuAcc2_2"));
    frames(1);
    ASSERT_TRUE(click("InfoZibuAcc2_4"));
    frames(1);
    EXPECT_FALSE(t.zibuInfoAcc2[2]->ModeloAcc2->activeSelf());
    EXPECT_TRUE(t.zibuInfoAcc2[4]->ModeloAcc2->activeSelf());
    ASSERT_TRUE(click("InfoZibuAcc2_4"));  // again: hidden and shown in one step
    frames(1);
    EXPECT_TRUE(t.zibuInfoAcc2[4]->ModeloAcc2->activeSelf());
    EXPECT_EQ(t.Acc2Precios1()[4], t.zibuInfoAcc2[4]->precio1);
    // The price and grade lists fill in as items are selected: entry 4 has its price, while entry
    // 5 is still 0.
    EXPECT_EQ(t.Acc2Precios1()[5], 0);  // never selected here
    EXPECT_EQ(t.Acc2Grado()[5], 0);

    pestana("MenuTiendaBotonSeccionAlimentos");
    // Taken after the change of tab, so the comparison below covers the food selection alone.
    const glm::vec4 antes = cuerpoPreview();
    ASSERT_TRUE(click("InfoZibuAlimentos_3"));
    frames(1);
    EXPECT_TRUE(t.zibuInfoAlimentos[3]->ModeloAlimentos->activeSelf());
    EXPECT_EQ(cuerpoPreview(), antes);  // the foods leave the preview pet as it was
    pestana("MenuTiendaBotonSeccionSkin");
    EXPECT_EQ(t.skinSeleccion, 2);
    pestana("MenuTiendaBotonSeccionAcc2");
    EXPECT_EQ(t.acc2Seleccion, 4);
    EXPECT_TRUE(t.zibuInfoAcc2[4]->ModeloAcc2->activeSelf());
    // The selection marker is back on the button of item 4, since visiting the other tabs did not
    // touch acc2Seleccion.
    EXPECT_EQ(t.uiBotonAcc2Seleccion->getComponent<rt::RectUI>()->anchoredPosition,
              obj("InfoZibuAcc2_4").getComponent<rt::RectUI>()->anchoredPosition);
}

TEST_F(ItemButtonsTest, ThePreviewsAntennasFollowTheSelectedSlotOneItem) {
    abrir();
    const int sombrero = acc1(true), corona = acc1(false);
    auto& antenas = *catalogo().zibuPartes[0];
    // Written straight to the field, so the change of tab alone has to dress the preview.
    catalogo().acc1Seleccion = sombrero;
    pestana("MenuTiendaBotonSeccionAcc1");
    EXPECT_FALSE(antenas.activeSelf());
    pestana("MenuTiendaBotonSeccionAcc2");
    EXPECT_TRUE(antenas.activeSelf());
    pestana("MenuTiendaBotonSeccionAcc1");
    ASSERT_TRUE(click("InfoZibuAcc1_" + std::to_string(corona)));
    // The test lets no further frame go after the click, so the antennas must already be right
    // when it returns.
    EXPECT_TRUE(antenas.activeSelf());
    ASSERT_TRUE(click("InfoZibuAcc1_" + std::to_string(sombrero)));
    EXPECT_FALSE(antenas.activeSelf());
}

TEST_F(ItemButtonsTest, ThePreviewSpinsAndADragOnItTurnsItWithThePointer) {
    abrir();
    auto& giro = *obj("ZibuPreview").getComponent<ZibuPreview>();
    auto& t = giro.objZibuPreview->transform();
    auto angulo = [&](const glm::quat& a, const glm::quat& b) {
        // Signed turn about the object's up axis from a to b, in degrees.
        const glm::quat d = glm::inverse(a) * b;
        // For a pure turn about y, the quaternion holds the sine of half the angle in y and its
        // cosine in w, so atan2 gives the half angle with its sign. A turn about another axis
        // would not be measured properly.
        return glm::degrees(2.0f * std::atan2(d.y, d.w));
    };
    glm::quat antes = t.rotation;
    frames(1);
    EXPECT_NEAR(angulo(antes, t.rotation), 30.0f / 60.0f, 1e-3f);  // 30 degrees a second

    auto p = app::posicionEnPantalla(*engine, "ZibuPreview");
    ASSERT_TRUE(p.has_value());
    auto& input = engine->subsystem<rt::Input>();
    // Moved before the press, so that the button goes down over the preview and not wherever the
    // pointer was.
    input.pushPointerMove((*p)[0], (*p)[1]);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(2);  // pressed, then held
    // This first move only makes the contact. The turn is measured on the next one, from 5 to 10
    // pixels, once zibuPreviewContacto is known to hold.
    input.pushPointerMove((*p)[0] + 5, (*p)[1]);
    frames(1);  // the drag reaches the preview
    ASSERT_TRUE(giro.zibuPreviewContacto);
    antes = t.rotation;
    input.pushPointerMove((*p)[0] + 10, (*p)[1]);
    frames(1);
    // An axis of 0.5 (5 pixels) for a 1/60 s frame: 0.5 x 180 / 60 = 1.5 degrees, clockwise from above.
    EXPECT_NEAR(angulo(antes, t.rotation), -1.5f, 1e-3f);
    antes = t.rotation;
    // While the contact lasts the preview's own spin is suspended, or this frame would turn it by
    // 0.5 degrees.
    frames(1);  // held still: no turn
    EXPECT_NEAR(angulo(antes, t.rotation), 0.0f, 1e-3f);
    input.pushPointerButton(rt::PointerButton::Primary, false);
    // One frame for the release to end the contact; the resumed spin is measured on the one after.
    frames(1);
    EXPECT_FALSE(giro.zibuPreviewContacto);
    antes = t.rotation;
    frames(1);
    EXPECT_NEAR(angulo(antes, t.rotation), 0.5f, 1e-3f);
}

}  // namespace
