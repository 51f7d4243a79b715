/*
 * Drives the shop's action button through the real scene and checks what it shows, what it buys
 * and what it charges. A test opens the shop, writes the selection, prices, money or health
 * straight into the live objects, and runs a frame or more so the interface catches up before it
 * is read. Purchases go through a press on the button, enough frames to fill the bar and, where it
 * matters, a release. The frame counts are part of the checks: 36 frames are 0.6 s, so 60 make one
 * second.
 */
#include "tests/shop/ShopFixture.hpp"

using namespace zibu;

namespace {

class PurchaseTest : public test::ShopFixture {};

// Each row names its fields by pointer to member, so one loop serves the skins and the three
// accessory slots. An item not owned shows buy, an owned one not worn shows equip, and a worn
// accessory shows remove, number 0 included. A worn skin shows none of the three.
TEST_F(PurchaseTest, TheActionButtonShowsTheFaceOfTheSelectedItem) {
    abrir();
    struct Case {
        const char* pestana;
        std::int32_t TiendaItemsSeleccion::*seleccion;
        std::int32_t ControladorChZibu::*puesto;
        std::vector<bool> ControladorTiendaItems::*poseidos;
        int s, worn;
        bool owned;
        const char* caras;  // buy, equip, remove
    } cases[] = {
        {"MenuTiendaBotonSeccionSkin", &TiendaItemsSeleccion::skinSeleccion,
         &ControladorChZibu::seleccionZibuSkin, &ControladorTiendaItems::zibuSkins, 2, 2, true,
         "000"},  // the worn skin has no face
        {"MenuTiendaBotonSeccionSkin", &TiendaItemsSeleccion::skinSeleccion,
         &ControladorChZibu::seleccionZibuSkin, &ControladorTiendaItems::zibuSkins, 2, 0, true, "010"},
        {"MenuTiendaBotonSeccionSkin", &TiendaItemsSeleccion::skinSeleccion,
         &ControladorChZibu::seleccionZibuSkin, &ControladorTiendaItems::zibuSkins, 2, 0, false, "100"},
        {"MenuTiendaBotonSeccionAcc1", &TiendaItemsSeleccion::acc1Seleccion,
         &ControladorChZibu::seleccionZibuAccesorio1, &ControladorTiendaItems::zibuAccesorio1, 3, 3, true,
         "001"},
        {"MenuTiendaBotonSeccionAcc1", &TiendaItemsSeleccion::acc1Seleccion,
         &ControladorChZibu::seleccionZibuAccesorio1, &ControladorTiendaItems::zibuAccesorio1, 0, 0, true,
         "001"},
        {"MenuTiendaBotonSeccionAcc2", &TiendaItemsSeleccion::acc2Seleccion,
         &ControladorChZibu::seleccionZibuAccesorio2, &ControladorTiendaItems::zibuAccesorio2, 2, 0, true,
         "010"},
        {"MenuTiendaBotonSeccionAcc3", &TiendaItemsSeleccion::acc3Seleccion,
         &ControladorChZibu::seleccionZibuAccesorio3, &ControladorTiendaItems::zibuAccesorio3, 1, 0, false,
         "100"},
    };
    for (const auto& c : cases) {
        pestana(c.pestana);
        catalogo().*c.seleccion = c.s;
        zibu().*c.puesto = c.worn;
        (inventario().*c.poseidos)[static_cast<std::size_t>(c.s)] = c.owned;
        frames(1);
        EXPECT_EQ(caras(), c.caras) << c.pestana << " s=" << c.s << " worn=" << c.worn
                                    << " owned=" << c.owned;
    }
    pestana("MenuTiendaBotonSeccionAlimentos");
    // The number serves as both food index and amount held: food 0 with none in stock, food 3 with
    // three.
    for (int n : {0, 3}) {
        catalogo().alimentoSeleccion = n;
        inventario().cantidadAlimentos[static_cast<std::size_t>(n)] = n;
        frames(1);
        EXPECT_EQ(caras(), "100") << "food " << n;  // foods can always be bought again
    }
}

// A price of zero hides its own part. The total icon follows the grade even when no moons are
// asked: 150 stars, 0 moons, grade 0 shows UILunasTienda0 but no LunasPrecio icon.
TEST_F(PurchaseTest, PriceIconsShowTheStarPriceAndTheMoonsOfTheItemsGrade) {
    abrir();
    struct Case {
        int precio1, precio2, grado;
        bool estrellas, lunas;
        int lunaTotal;   // the only UILunas icon shown
        int lunaPrecio;  // the only LunasPrecio icon shown, -1 none
    } cases[] = {
        {150, 0, 0, true, false, 0, -1},
        {0, 3, 3, false, true, 3, 3},
        {200, 1, 5, true, true, 5, 5},
        {90, 2, 1, true, true, 1, 1},
    };
    // This points at the catalogue's own entry, so the prices written in the loop are those the
    // shop reads on the next frame.
    auto* skin = catalogo().zibuInfoSkin[4];
    catalogo().skinSeleccion = 4;
    for (const auto& c : cases) {
        skin->precio1 = c.precio1;
        skin->precio2 = c.precio2;
        skin->grado = c.grado;
        frames(1);
        EXPECT_EQ(obj("precio1").activeSelf(), c.estrellas) << c.precio1;
        EXPECT_EQ(obj("estrellaPrecio").activeSelf(), c.estrellas) << c.precio1;
        EXPECT_EQ(obj("precio2").activeSelf(), c.lunas) << c.grado;
        for (int g = 0; g < 6; ++g) {
            EXPECT_EQ(obj("UILunasTienda" + std::to_string(g)).activeSelf(), g == c.lunaTotal)
                << c.grado << "/" << g;
            EXPECT_EQ(obj("LunasPrecio" + std::to_string(g)).activeSelf(), g == c.lunaPrecio)
                << c.grado << "/" << g;
        }
        EXPECT_EQ(text("textoPrecio1"), std::to_string(c.precio1));
        EXPECT_EQ(text("textoPrecio2"), std::to_string(c.precio2));
    }
}

TEST_F(PurchaseTest, ExactMoneyBuysAndOneMoonShortIsRefusedAndBothFilesAreSavedEitherWay) {
    struct Case {
        int estrellas, lunas;
        bool compra;
    } cases[] = {{300, 2, true}, {300, 1, false}, {299, 2, false}};
    for (const auto& c : cases) {
        // Each case ends by saving, so the files go before the new engine loads. The skin bought
        // in the first case could otherwise come back as owned, and the button would not show
        // "100".
        for (const char* f : {"player.zibu", "tienda.zibu"}) std::filesystem::remove(dir.path() / f);
        makeEngine();
        cargar();
        abrir();
        // Looked up again in each round, since the entry belongs to the engine just made.
        auto* skin = catalogo().zibuInfoSkin[5];
        skin->precio1 = 300;
        skin->precio2 = 2;
        skin->grado = 2;
        catalogo().skinSeleccion = 5;
        zibu().zibuDinero = c.estrellas;
        // Moons are counted by grade, and grade 2 is the third entry. The 4 and 7 of lower grades
        // must not pay for the skin: with 1 moon of grade 2 against a price of 2, the purchase is
        // refused and all counts stay.
        zibu().zibuLunas = {4, 7, c.lunas, 0, 0, 0};
        frames(1);
        ASSERT_EQ(caras(), "100");
        EXPECT_FALSE(claro("InfoZibuSkins_5"));
        // Cleared here so that the two save messages counted below come from this attempt alone.
        log.clear();
        presionar();
        frames(61);  // one second of holding fills the bar
        EXPECT_EQ(inventario().zibuSkins[5], c.compra) << c.estrellas << "/" << c.lunas;
        if (c.compra) {
            EXPECT_EQ(zibu().zibuDinero, 0);
            EXPECT_EQ(zibu().zibuLunas, (std::vector<std::int32_t>{4, 7, 0, 0, 0, 0}));
            EXPECT_EQ(interfaceClip(), "clipUiCompraConfirmada");
            EXPECT_TRUE(claro("InfoZibuSkins_5"));  // at once, in the purchase's frame
            frames(1);
            EXPECT_EQ(caras(), "010");
        } else {
            EXPECT_EQ(zibu().zibuDinero, c.estrellas);
            EXPECT_EQ(zibu().zibuLunas, (std::vector<std::int32_t>{4, 7, c.lunas, 0, 0, 0}));
            EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");
            EXPECT_FALSE(claro("InfoZibuSkins_5"));
        }
        EXPECT_EQ(log.count("Datos guardados Items"), 1u);
        EXPECT_EQ(log.count("Datos guardados Zibu"), 1u);
    }
}

TEST_F(PurchaseTest, AShortHoldBuysNothingAndALongOneBuysOnce) {
    abrir();
    pestana("MenuTiendaBotonSeccionAlimentos");
    catalogo().alimentoSeleccion = 2;
    zibu().zibuDinero = 1000;
    frames(1);
    auto& cantidad = inventario().cantidadAlimentos[2];
    const int antes = cantidad;
    auto& barra = *tienda().botonCompraPresionado;

    presionar();
    EXPECT_EQ(interfaceClip(), "clipUiComprando");
    frames(36);  // 0.6 s
    soltar();
    EXPECT_NEAR(tienda().barraCompra, 0.6f, 1e-4f);
    EXPECT_FALSE(get<ControladorSonidoPrincipal>().audioInterfaz->isPlaying());
    // Three frames are 0.05 s, which at ten times the speed take off 0.5: 0.6 falls to 0.1. The
    // next frame would take about 0.167, so the bar must stop at exactly zero.
    frames(3);  // draining ten times as fast
    EXPECT_NEAR(tienda().barraCompra, 0.1f, 1e-4f);
    frames(1);
    EXPECT_EQ(tienda().barraCompra, 0.0f);
    EXPECT_EQ(barra.fillAmount(), 0.0f);
    EXPECT_EQ(cantidad, antes);

    presionar();
    frames(30);
    EXPECT_NEAR(barra.fillAmount(), 0.5f, 1e-4f);
    // With the 30 before, 61 frames of holding, just past the full second.
    frames(31);
    EXPECT_EQ(cantidad, antes + 1);
    EXPECT_FALSE(tienda().comprando);
    EXPECT_TRUE(get<ControladorSonidoPrincipal>().audioInterfaz->isPlaying());
    soltar();  // right after the purchase: cuts the confirmation
    EXPECT_FALSE(get<ControladorSonidoPrincipal>().audioInterfaz->isPlaying());

    presionar();
    frames(61);
    EXPECT_EQ(cantidad, antes + 2);  // a food bought twice adds 2
    frames(180);                     // still held for 3 s: the bar stays empty until the next press
    EXPECT_EQ(cantidad, antes + 2);
    EXPECT_EQ(barra.fillAmount(), 0.0f);
    soltar();
    frames(1);
    EXPECT_EQ(caras(), "100");
    // Two purchases are charged and the abandoned hold costs nothing.
    EXPECT_EQ(zibu().zibuDinero, 1000 - 2 * catalogo().zibuInfoAlimentos[2]->precio1);
}

TEST_F(PurchaseTest, ADeadPetCanNeitherBuyNorEquipAndAReleaseDoesNothing) {
    abrir();
    inventario().zibuSkins[3] = true;
    catalogo().skinSeleccion = 3;
    zibu().zibuSalud = 0;
    frames(2);
    ASSERT_TRUE(zibu().zibuMuerte);
    ASSERT_EQ(caras(), "010");
    // Refused on the press itself, with no frame run in between, though the skin is owned and the
    // button offers to equip it.
    presionar();
    EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");
    EXPECT_EQ(zibu().seleccionZibuSkin, 0);

    // A bar filling when the pet died goes on and completes the attempt.
    zibu().zibuSalud = 50;
    catalogo().skinSeleccion = 4;
    zibu().zibuDinero = 0;
    frames(2);
    presionar();
    frames(30);
    zibu().zibuSalud = 0;
    frames(1);
    // For a living pet this release would start draining the bar; here the attempt stays under
    // way.
    soltar();
    EXPECT_TRUE(tienda().comprando);
    // 30, 1 and 31 frames add up to 62, so the bar passes its full second although the button was
    // let go at 31.
    frames(31);
    EXPECT_FALSE(tienda().comprando);
    EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");  // not enough stars
}

}  // namespace
