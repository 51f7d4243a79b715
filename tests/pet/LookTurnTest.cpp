/*
 * Checks how the pet answers the pointer: turning when the screen is dragged, enjoying a stroke,
 * and following food with its gaze. The tests send pointer input to a loaded home scene, let
 * frames pass, then read the pet's rotation, its animator values or the last voice played. Where a
 * drag starts decides its meaning, so dragAcross() takes the starting point and leaves the button
 * down for the caller to release.
 */
#include <glm/gtc/quaternion.hpp>

#include "home/ControladorUIMenuPrincipal.hpp"
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

class LookTurnTest : public test::PetFixture {
  protected:
    // Angle in degrees between the pet's rotation and its resting one. A quaternion and its
    // negative are the same rotation, hence the absolute value, and the cap at 1 keeps rounding
    // from pushing acos() out of range. A dot product of 0.5 gives 2 * 60 = 120 degrees.
    float angleFromRest() {
        const auto& m = get<ChZibuMirarGirar>();
        const float d = std::abs(glm::dot(obj("Zibu").transform().rotation, m.rotacionInicialZibu));
        return glm::degrees(2.0f * std::acos(std::min(1.0f, d)));
    }
    void dragAcross(glm::vec2 from, float dx, int n) {
        pointerTo(from);
        down();
        // The press gets a frame of its own, so it is seen at the starting point before the
        // pointer moves.
        frames(1);
        for (int i = 1; i <= n; ++i) {
            pointerTo({from.x + dx * static_cast<float>(i), from.y});
            frames(1);
        }
    }
};

TEST(GazeTest, PointerOnAMinusOneToOneScale) {
    struct Case {
        glm::vec2 p;
        int w, h;
        glm::vec2 expected;
    } cases[] = {
        {{640, 360}, 1280, 720, {0, 0}},
        {{0, 0}, 1280, 720, {-1, -1}},
        {{1279, 719}, 1280, 720, {1279.0f / 640 - 1, 719.0f / 360 - 1}},
        {{0, 300}, 1281, 601, {-640.0f / 1281 * 2, 0}},  // integer half of odd sizes
    };
    for (const auto& c : cases) {
        // Half the size is a whole number but the division uses the full size: x = 0 on a width of
        // 1281 gives (0 - 640) / 1281 * 2, just short of -1, and y = 300 on 601 gives exactly 0.
        const auto g = ChZibuMirarGirar::PosicionNormalizada(c.p, c.w, c.h);
        EXPECT_FLOAT_EQ(g.x, c.expected.x);
        EXPECT_FLOAT_EQ(g.y, c.expected.y);
    }
}

TEST_F(LookTurnTest, DraggingTheScreenTurnsThePetWhichEasesBackOnRelease) {
    dragAcross({300, 500}, 20, 10);
    const float turned = angleFromRest();
    // Makes sure there was a turn to undo before the return is measured.
    EXPECT_GT(turned, 5.0f);
    up();
    frames(1);
    EXPECT_TRUE(get<ChZibuMirarGirar>().RegresarZibu());
    seconds(2.0);
    EXPECT_LT(angleFromRest(), 0.5f);
}

TEST_F(LookTurnTest, APressThatBeganOnThePetNeverTurnsIt) {
    // The drag covers 200 pixels; what counts is where it began, not where it goes.
    dragAcross(screenOf("Zibu"), 20, 10);
    EXPECT_LT(angleFromRest(), 0.01f);
    up();
    frames(1);
}

TEST_F(LookTurnTest, InPhotoModeThePoseStaysUntilItCloses) {
    click("BotonInfo");
    click("BotonModoFoto");
    dragAcross({300, 500}, 20, 10);
    up();
    // As long as the pet needs to ease back outside photo mode, so a pose that was not held would
    // be gone by now.
    seconds(2.0);
    const float kept = angleFromRest();
    EXPECT_GT(kept, 5.0f);
    click("ModoFotoBotonCerrar");
    seconds(2.0);
    EXPECT_LT(angleFromRest(), 0.5f);
}

TEST_F(LookTurnTest, StrokingPlaysTheVoiceOnceAHealthyAwakePetIsStroked) {
    // Health 20 is still too low and 21 is enough; the last case is healthy but asleep.
    struct Case {
        int salud;
        bool dormir;
        bool voice;
    } cases[] = {{20, false, false}, {21, false, true}, {80, true, false}};
    for (const auto& c : cases) {
        // A new engine for each case, so voices and animator flags from the previous one cannot
        // leak in.
        makeEngine();
        loadHome();
        seconds(1.0);
        zibu().zibuSalud = c.salud;
        zibu().dormir = c.dormir;
        zibu().zibuEstamina = 60;
        zibu().zibuAlimentacion = 40;  // so that health does not climb during the case
        const glm::vec2 pet = screenOf("Zibu");
        // Press on the pet, wait past the stroke delay, then move over it.
        pointerTo(pet);
        down();
        seconds(0.6);
        for (int i = 0; i < 30; ++i) {
            pointerTo({pet.x + static_cast<float>(i % 2 ? 3 : -3), pet.y});
            frames(1);
        }
        auto& v = *get<ControladorSonidoPrincipal>().audioVoces;
        EXPECT_EQ(v.lastClip() == "clipVocesAcariciando_1", c.voice) << c.salud;
        EXPECT_EQ(animator().getBool("Caricia"), c.voice) << c.salud;
        if (c.voice) {
            EXPECT_EQ(v.playCount(), 1u);  // once for the whole stroke
        }
        up();
        frames(1);
    }
}

TEST_F(LookTurnTest, TheGazeFollowsADraggedFoodAndDriftsBack) {
    get<ControladorUIMenuPrincipal>().BotonSubMenuAlimentos();
    frames(2);
    auto& menu = get<ControladorUIAlimentos>();
    // Marks a food as held without dragging a model, so only the gaze is under test.
    menu.AlimentoSeleccionado(true);
    pointerTo({0, 360});  // left edge, middle height
    down();
    seconds(3.0);
    EXPECT_NEAR(animator().getFloat("Mirar_X"), -1.0f, 0.01f);
    EXPECT_NEAR(animator().getFloat("Mirar_Y"), 0.0f, 0.01f);
    // The pointer stays pressed at the left edge, so the gaze returns because the food was let go
    // and not because the pointer moved.
    menu.AlimentoSeleccionado(false);
    seconds(3.0);
    EXPECT_NEAR(animator().getFloat("Mirar_X"), 0.0f, 0.01f);
    up();
}

}  // namespace
