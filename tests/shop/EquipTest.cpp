/*
 * Checks what putting on and taking off shop items changes: the worn selection, the pet's model,
 * the antennas, the markers in the shop and the save file. Most tests write ownership or the worn
 * selection directly, then go through the shop's own tabs and buttons. The result is read back in
 * the scene and from player.zibu on disk, and again after the home scene has been loaded anew.
 */
#include "core/NombresEscenas.hpp"
#include "core/records/DatosJugador.hpp"
#include "platform/services/Files.hpp"
#include "shop/AjustesCalendario.hpp"
#include "tests/shop/ServidorLocal.hpp"
#include "tests/shop/ShopFixture.hpp"

using namespace zibu;

namespace {

class EquipTest : public test::ShopFixture {
  protected:
    // Selects an owned item of a section, presses the action button on its face and lets a frame go.
    void ponerOQuitar(const std::string& seccion, const std::string& boton) {
        // The order matters: the tab brings up the section, the click selects the item, and the
        // frame lets the action button take the face that fits it. No frame is asked for between
        // press and release, so this is a tap and not the long hold that buys.
        pestana(seccion);
        ASSERT_TRUE(click(boton)) << boton;
        frames(1);
        presionar();
        soltar();
        frames(1);
    }
    bool antenas() { return mascota("Modelo/Cuerpo/Antenas").activeSelf(); }
    bool puesto(int slot, int n) {
        // Slot 2 and item 3 give Modelo/Cuerpo/Cara/Acc2_3. A slot other than 1 or 2 is looked up
        // under Torso.
        return mascota(std::string("Modelo/Cuerpo/") +
                       (slot == 1   ? "Cabeza"
                        : slot == 2 ? "Cara"
                                    : "Torso") +
                       "/Acc" + std::to_string(slot) + "_" + std::to_string(n))
            .activeSelf();
    }
    DatosJugador guardado() {
        // Read from disk, so it shows what a restart would find. When the file cannot be read as a
        // save, the test is marked failed and a default record comes back.
        auto leido = leerDatosJugador(rt::readFileLimited(dir.path() / "player.zibu", 4096).bytes);
        EXPECT_TRUE(leido.datos) << leido.error;
        return leido.datos.value_or(DatosJugador{});
    }
};

TEST_F(EquipTest, EquippingASkinDressesAntennasBodyAndFaceAtOnce) {
    abrir();
    inventario().zibuSkins[3] = true;
    const bool antes = antenas();
    ponerOQuitar("MenuTiendaBotonSeccionSkin", "InfoZibuSkins_3");
    const auto* skin = catalogo().zibuInfoSkin[3];
    EXPECT_EQ(zibu().seleccionZibuSkin, 3);
    EXPECT_EQ(interfaceClip(), "clipUiEquiparItem");
    EXPECT_EQ(colorDe(mascota("Modelo/Cuerpo")), skin->zibuSkinCuerpo.color);
    EXPECT_EQ(colorDe(mascota("Modelo/Cuerpo/Antenas/AntenaIzq/Tallo")), skin->zibuSkinCuerpo.color);
    EXPECT_EQ(colorDe(mascota("Modelo/Cuerpo/Rostro")), skin->zibuSkinRostro.color);
    EXPECT_EQ(antenas(), antes);
    EXPECT_EQ(caras(), "000");  // now worn: no face
    EXPECT_EQ(guardado().seleccionZibuSkin, 3);
}

TEST_F(EquipTest, TheAntennaRuleHoldsThroughEquipRemoveOtherSlotsAndAReload) {
    abrir();
    const int sombrero = acc1(true), corona = acc1(false);
    inventario().zibuAccesorio1[static_cast<std::size_t>(sombrero)] = true;
    inventario().zibuAccesorio1[static_cast<std::size_t>(corona)] = true;
    inventario().zibuAccesorio2[2] = true;
    const std::string boton = "InfoZibuAcc1_" + std::to_string(sombrero);

    ponerOQuitar("MenuTiendaBotonSeccionAcc1", boton);
    EXPECT_EQ(zibu().seleccionZibuAccesorio1, sombrero);
    EXPECT_FALSE(zibu().zibuAntenas);
    EXPECT_FALSE(antenas());
    EXPECT_TRUE(puesto(1, sombrero));
    EXPECT_FALSE(puesto(1, 0));
    EXPECT_FALSE(guardado().zibuAntenas);
    // The last digit stands for the face that takes a worn item off, the middle one for the face
    // that puts an owned one on.
    EXPECT_EQ(caras(), "001");

    ponerOQuitar("MenuTiendaBotonSeccionAcc2", "InfoZibuAcc2_2");  // another slot leaves them hidden
    EXPECT_EQ(zibu().seleccionZibuAccesorio2, 2);
    EXPECT_FALSE(antenas());
    EXPECT_TRUE(puesto(2, 2));

    // A new visit of the home scene wears what was saved.
    ASSERT_TRUE(engine->loadScene(kEscenaPrincipal));
    frames(2);
    EXPECT_EQ(zibu().seleccionZibuAccesorio1, sombrero);
    EXPECT_FALSE(antenas());
    EXPECT_TRUE(puesto(1, sombrero));
    EXPECT_TRUE(puesto(2, 2));

    abrir();
    ponerOQuitar("MenuTiendaBotonSeccionAcc1", boton);  // the worn one: its face removes it
    EXPECT_EQ(interfaceClip(), "clipUiQuitarItem");
    EXPECT_EQ(zibu().seleccionZibuAccesorio1, 0);
    EXPECT_TRUE(zibu().zibuAntenas);
    EXPECT_TRUE(antenas());
    EXPECT_TRUE(puesto(1, 0));
    EXPECT_FALSE(puesto(1, sombrero));

    // The antennas depend on the item worn and not on the slot being filled.
    ponerOQuitar("MenuTiendaBotonSeccionAcc1", "InfoZibuAcc1_" + std::to_string(corona));
    EXPECT_TRUE(antenas());  // a slot-1 item that keeps them
    EXPECT_TRUE(guardado().zibuAntenas);
}

TEST_F(EquipTest, TheEquippedMarkersFollowTheWornItems) {
    abrir();
    zibu().seleccionZibuSkin = 4;
    zibu().seleccionZibuAccesorio2 = 3;
    pestana("MenuTiendaBotonSeccionAcc2");
    // The marker is a sibling of the item's button, so their anchored positions share one parent
    // and can be compared.
    auto* marca = obj("InfoZibuAcc2_3").parent()->child("marcaEquipado");
    ASSERT_NE(marca, nullptr);
    EXPECT_TRUE(marca->activeSelf());
    EXPECT_EQ(marca->getComponent<rt::RectUI>()->anchoredPosition,
              obj("InfoZibuAcc2_3").getComponent<rt::RectUI>()->anchoredPosition);
    zibu().seleccionZibuAccesorio2 = 0;  // the empty slot is not marked
    frames(1);
    EXPECT_FALSE(marca->activeSelf());
    pestana("MenuTiendaBotonSeccionSkin");
    EXPECT_EQ(catalogo().uiBotonSkinEquipado->getComponent<rt::RectUI>()->anchoredPosition,
              obj("InfoZibuSkins_4").getComponent<rt::RectUI>()->anchoredPosition);
}

TEST_F(EquipTest, ASaveWearingItemsTheCatalogueLacksIsLoggedAndTheShopStillWorks) {
    DatosJugador d;
    d.zibuSalud = d.zibuAlimentacion = d.zibuEstamina = 80;
    d.zibuLunas = std::vector<std::int32_t>(6, 0);
    // 42, 99 and -1 name no item, while 2 is a real one that must still be worn.
    d.seleccionZibuSkin = 42;
    d.seleccionZibuAccesorio1 = 99;
    d.seleccionZibuAccesorio2 = -1;
    d.seleccionZibuAccesorio3 = 2;
    d.zibuAntenas = false;
    // The save must be on disk before the home scene loads, since that is when it is read. A false
    // result means it was written.
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "player.zibu", escribirDatosJugador(d)));
    makeEngine();
    registrarEscenaPrincipal(*engine);
    // Set before the load so that the calendar asks a closed port and the test needs no network.
    engine->subsystem<AjustesCalendario>().url = test::kPuertoCerrado;
    engine->subsystem<CinematicaDeLaPartida>().cinematica = false;  // as after the opening cinematic
    ASSERT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
    frames(1);
    for (const char* campo : {"seleccionZibuSkin 42", "seleccionZibuAccesorio1 99"}) {
        const auto& l = log.lines();
        EXPECT_TRUE(std::any_of(l.begin(), l.end(), [&](const std::string& x) {
            return x.find(campo) != std::string::npos &&
                   x.find("no existe en el catalogo") != std::string::npos;
        })) << campo;
    }
    EXPECT_TRUE(puesto(1, 0));  // nothing of slot 1 is worn
    EXPECT_TRUE(puesto(3, 2));
    // The saved zibuAntenas is kept as it stands, although no slot-1 item is worn to hide them.
    EXPECT_FALSE(antenas());
    abrir();
    pestana("MenuTiendaBotonSeccionAcc1");
    EXPECT_FALSE(catalogo().uiBotonAcc1Equipado->activeSelf());
    EXPECT_EQ(caras(), "010");  // the empty slot can be worn again
    pestana("MenuTiendaBotonSeccionSkin");
    EXPECT_EQ(caras(), "010");
    presionar();
    frames(1);
    EXPECT_EQ(zibu().seleccionZibuSkin, 0);
}

}  // namespace
