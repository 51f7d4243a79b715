/*
 * Drives the pet with simulated mouse and finger input and tells strokes from strikes. A strike is
 * recognised by the sound it plays, a stroke by ZibuContacto2() and by permitirGolpe closing.
 * Tests rest before the first press so that earlier cool-downs are over, then run frames so that
 * the input is taken in. Cases that hide menus or change modes start from a new engine.
 */
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

class TouchTest : public test::PetFixture {
  protected:
    std::string sfx() { return get<ControladorSonidoPrincipal>().audioSFX->lastClip(); }
    // Strikes are counted as plays of the effects source, so an ignored tap shows as an unchanged
    // number.
    std::uint64_t strikes() { return get<ControladorSonidoPrincipal>().audioSFX->playCount(); }
};

TEST_F(TouchTest, ATapUnderTwoTenthsOfASecondStrikes) {
    rest();
    tapPet(11);  // 0.183 s
    EXPECT_EQ(strikes(), 1u);
    rest();
    tapPet(12);  // 0.2 s
    // The count is still 1 from the first tap: twelve frames at 60 a second reach 0.2 s, which no
    // longer strikes.
    EXPECT_EQ(strikes(), 1u);
    EXPECT_FALSE(contacto().ZibuContacto3());
}

TEST_F(TouchTest, StrikesWakeAndLiftATiredPetAndCoolDown) {
    rest();
    zibu().dormir = true;
    zibu().zibuEstamina = 5;
    tapPet(2);
    EXPECT_FALSE(zibu().dormir);
    const bool hard = sfx() == "clipSfxGolpeFuerte";
    // Stamina goes from 5 to 20 on a hard strike and to 10 on a light one; which one comes is
    // drawn, so the test reads it from the sound.
    EXPECT_EQ(zibu().zibuEstamina, hard ? 20 : 10);
    // Within the cool-down a tap is ignored.
    tapPet(2);
    EXPECT_EQ(strikes(), 1u);
    // The wait follows the kind of strike, since a hard one closes the pet for longer.
    seconds(hard ? 3.5 : 0.5);
    tapPet(2);
    EXPECT_EQ(strikes(), 2u);
    // At 11 the pet is no longer tired enough for a strike to lift it.
    zibu().zibuEstamina = 11;
    rest();
    tapPet(2);
    EXPECT_EQ(zibu().zibuEstamina, 11);
}

TEST_F(TouchTest, HardStrikesAreOneInTenAndLeaveThePetDizzy) {
    int hard = 0, total = 0;
    for (int i = 0; i < 60; ++i) {
        // The 4 s rest outlasts even the hard cool-down, so all 60 taps count.
        rest();
        tapPet(2);
        ++total;
        if (sfx() == "clipSfxGolpeFuerte") {
            ++hard;
            EXPECT_TRUE(expresiones().particulaMareada->isPlaying());
            EXPECT_TRUE(expresiones().particulaGolpe->isPlaying());
        }
    }
    EXPECT_EQ(strikes(), static_cast<std::uint64_t>(total));
    EXPECT_GE(hard, 1);
    // Around 6 hard strikes are expected in 60; the wide bounds leave room for the draw.
    EXPECT_LE(hard, 15);
}

TEST_F(TouchTest, NoStrikeWhenTheHomeMenuIsHiddenInPhotoModeOrOnADeadPet) {
    struct Case {
        const char* name;
        std::function<void()> set;
    } cases[] = {
        {"info panel", [&] { click("BotonInfo"); }},
        {"photo mode", [&] { get<ControladorUIMenuPrincipal>().BotonModoFoto(); }},
        {"dead", [&] { zibu().zibuSalud = 0; }},
        {"idle animation", [&] { expresiones().GuardarTiempo(engine->clock().time - 31.0); }},
    };
    for (const auto& c : cases) {
        makeEngine();
        loadHome();
        rest();
        c.set();
        // One frame lets the condition take hold before the press begins.
        frames(1);
        tapPet(2);
        EXPECT_EQ(strikes(), 0u) << c.name;
    }
}

TEST_F(TouchTest, AMovingFingerStrokesAndClosesStrikesWithEmulationOrARealTouch) {
    for (bool emulated : {true, false}) {
        makeEngine();
        loadHome();
        rest();
        if (emulated) {
            pointerTo({100, 500});  // far from the pet: strokes need no contact
            down();
            frames(1);
            for (int i = 0; i < 10; ++i) {
                pointerTo({100.0f + 10 * i, 500});
                frames(1);
            }
        } else {
            input().pushTouch(0, 100, 500, rt::TouchPhase::Began);
            frames(1);
            for (int i = 0; i < 10; ++i) {
                input().pushTouch(0, 100.0f + 10 * i, 500, rt::TouchPhase::Moved);
                frames(1);
            }
        }
        EXPECT_TRUE(contacto().ZibuContacto2()) << emulated;
        EXPECT_FALSE(contacto().permitirGolpe) << emulated;
        if (emulated)
            up();
        else
            input().pushTouch(0, 190, 500, rt::TouchPhase::Ended);
        frames(1);
        EXPECT_FALSE(contacto().ZibuContacto2()) << emulated;
        // Strikes reopen between 1.4 and 1.6 s after the stroke has ended.
        seconds(1.4);
        EXPECT_FALSE(contacto().permitirGolpe);
        seconds(0.2);
        EXPECT_TRUE(contacto().permitirGolpe);
    }
}

TEST_F(TouchTest, AnInterfacePictureOverThePetTakesThePress) {
    rest();
    auto& cover = obj("Canvas").addChild("Cubierta");
    cover.addComponent<rt::RectUI>(rt::RectUI::stretch());
    cover.addComponent<rt::Image>().color = {1, 1, 1, 0.5f};
    tapPet(2);
    EXPECT_EQ(strikes(), 0u);
    cover.getComponent<rt::Image>()->raycastTarget = false;  // a picture that lets the pointer through
    // The blocked tap started no cool-down, so this one can follow without a rest.
    tapPet(2);
    EXPECT_EQ(strikes(), 1u);
}

TEST_F(TouchTest, WithoutTouchEmulationAMouseNeverStrokesButStillStrikes) {
    input().setTouchEmulation(false);
    rest();
    pointerTo({100, 500});
    down();
    for (int i = 0; i < 10; ++i) {
        pointerTo({100.0f + 10 * i, 500});
        frames(1);
    }
    up();
    frames(1);
    EXPECT_FALSE(contacto().ZibuContacto2());
    EXPECT_TRUE(contacto().permitirGolpe);
    tapPet(2);
    EXPECT_EQ(strikes(), 1u);
}

// The same drag strokes in the emulated case above; here the empty stamina stops it.
TEST_F(TouchTest, StrokingAtStaminaZeroDoesNothing) {
    rest();
    zibu().zibuEstamina = 0;
    zibu().dormir = false;
    pointerTo({100, 500});
    down();
    for (int i = 0; i < 5; ++i) {
        pointerTo({100.0f + 10 * i, 500});
        frames(1);
    }
    EXPECT_FALSE(contacto().ZibuContacto2());
}

}  // namespace
