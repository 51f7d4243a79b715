/*
 * Follows the star of minigame 1 through its states: waiting on the start screen, hopping in play,
 * scoring, losing and tumbling away. The tests drive it from outside with taps, moved objects and
 * clock changes, then read the body's velocity, the menu's score and loss flag, the sound board
 * and the log. What the star does depends on the engine clock as well as on play, so several tests
 * stop or restart timeScale by hand.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "minigames/common/ControladorSonidoMenuJuego.hpp"
#include "minigames/game1/rotacionEstrella.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "tests/minigames/game1/Juego1Fixture.hpp"

using namespace zibu;

namespace {

class EstrellaTest : public test::Juego1Fixture {
  protected:
    rt::Rigidbody& body() { return *star().getComponent<rt::Rigidbody>(); }
    Player_juego_1& player() { return *star().getComponent<Player_juego_1>(); }
    ControladorSonidoMenuJuego& board() { return get<ControladorSonidoMenuJuego>(); }
    // The comparison adds 0 or 1, so a hidden template and its copies are counted alike, while
    // objects marked destroyed are left out.
    int objectsNamed(const std::string& name) {
        int n = 0;
        scene().forEachObject([&](rt::SceneObject& o) { n += o.name() == name && !o.destroyed(); });
        return n;
    }
};

TEST_F(EstrellaTest, OnTheStartScreenItWaitsWithItsOpeningHopAndATapDoesNothing) {
    loadGame();
    const float y = starY();
    // The speed is an impulse of 12 divided by the mass: with a mass of 2 it is 6 units a second.
    EXPECT_FLOAT_EQ(body().velocity().y, 12.0f / body().mass());
    tap();
    // Half a second of frames leaves velocity and height unchanged, so neither the tap nor gravity
    // has acted.
    frames(30);
    EXPECT_FLOAT_EQ(body().velocity().y, 12.0f / body().mass());
    EXPECT_EQ(starY(), y);
    EXPECT_EQ(board().audioMusica->lastClip(), "clipMusica1");
    EXPECT_TRUE(board().audioMusica->loop);
    play();
    frames(10);
    EXPECT_GT(starY(), y);  // the hop, as play begins
    EXPECT_EQ(player().fuerzaCaida, 100);
}

TEST_F(EstrellaTest, ATapInPlayAddsTheKickToTheVelocityItHas) {
    loadGame();
    play();
    frames(20);
    // Hold the clock so no physics step runs between the tap and the look at the velocity.
    engine->clock().timeScale = 0.0;
    // Starting from a fall tells adding from replacing: with a mass of 2 the result is -3 + 6 = 3,
    // where a replaced velocity would be 6.
    body().setVelocity({0, -3.0f, 0});
    tap();
    frames(1);
    EXPECT_FLOAT_EQ(body().velocity().y, -3.0f + 12.0f / body().mass());
    EXPECT_EQ(board().audioSFX1->lastClip(), "clipSfxSaltar");
}

TEST_F(EstrellaTest, PassingAScoreTriggerScoresEveryTime) {
    loadGame();
    play();
    auto& gate = scene().createObject("Puerta");
    gate.setTag("Puntaje");
    // The gate is parked 50 units away so that it touches nothing until the loop moves it onto the
    // star.
    gate.transform().position = {50, 0, 0};
    gate.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {0.3f, 3, 2}}).setTrigger(true);
    // Each pass moves the same gate onto the star and away again, with three frames for each
    // contact to begin and end; two passes must give two points.
    for (int pass = 0; pass < 2; ++pass) {
        gate.transform().position = star().worldPosition();
        frames(3);
        gate.transform().position = {50, 0, 0};
        frames(3);
    }
    EXPECT_EQ(menu().puntajeLocal, 2);
}

TEST_F(EstrellaTest, ABlockAndALimitTouchedTogetherEndTheGameOnceAndTheStarBursts) {
    loadGame();
    play();
    auto& bloque = scene().createObject("Bloque");
    bloque.setTag("ObstaculoPlayer");
    bloque.transform().position = {50, 0, 0};
    bloque.addComponent<rt::BoxCollider>();
    frames(2);
    // Both under the star at once: the floor below it and a block beside it.
    const glm::vec3 at = star().worldPosition();
    star().setWorldPosition({at.x, -4.0f + 0.3f, at.z});
    // The block sits 0.8 to the side at nearly the same height, so both contacts fall within the
    // same few frames.
    bloque.transform().position = {at.x + 0.8f, -3.5f, at.z};
    frames(3);
    ASSERT_TRUE(menu().perder);
    int losses = 0;
    // Searching backwards from position 0 matches only at the start of the line, so this counts
    // the lines that begin with the loss message.
    for (const auto& l : log.lines()) losses += l.rfind("Juego 1: perdido con 0 puntos", 0) == 0;
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(scene().find("estrellaEstela")->activeSelf());
    EXPECT_FALSE(scene().find("estrella")->activeSelf());
    EXPECT_EQ(board().audioSFX1->lastClip(), "clipSfxImpacto");
    EXPECT_EQ(board().audioVoces->lastClip(), "clipVocesImpacto");
    EXPECT_EQ(objectsNamed("estrellaExplosion"), 2);  // the template and its copy
    // The fall force was 100 in play and is raised by the loss.
    EXPECT_EQ(player().fuerzaCaida, 150);
}

TEST_F(EstrellaTest, AfterTheLossItTumblesAwayTapsDoNothingAndThePiecesStayUntilTheClockRuns) {
    loadGame();
    play();
    frames(2);
    const glm::vec3 at = star().worldPosition();
    star().setWorldPosition({at.x, -4.0f + 0.3f, at.z});
    frames(3);
    ASSERT_TRUE(menu().perder);
    const glm::vec3 from = star().worldPosition();
    const glm::quat turn = star().transform().rotation;
    // Taken after the loss, so that any jump sound from the taps below would show as a higher
    // count.
    const std::uint64_t jumps = board().audioSFX1->playCount();
    // Thirty taps of two frames each make one second, in which the star drifts 5 units along +X
    // and 5 along -Z.
    for (int i = 0; i < 30; ++i) {
        tap();
        frames(2);
    }
    EXPECT_EQ(board().audioSFX1->playCount(), jumps);
    EXPECT_NEAR(star().worldPosition().x - from.x, 5.0f, 0.1f);
    EXPECT_NEAR(star().worldPosition().z - from.z, -5.0f, 0.1f);
    EXPECT_NE(star().transform().rotation, turn);

    // The game-over screen stops the clock: the pieces stand there.
    seconds(8.0);
    EXPECT_EQ(engine->clock().timeScale, 0.0);
    // The template and its copy: eight seconds have passed, but no game time has run to remove the
    // copy.
    EXPECT_EQ(objectsNamed("Trozo1"), 2);
    // The clock is restarted by hand because the game-over screen holds it at 0.
    engine->clock().timeScale = 1.0;
    seconds(4.0);
    EXPECT_EQ(objectsNamed("Trozo1"), 1);  // only the template's
}

TEST_F(EstrellaTest, TheBodySpinsFastWhileThePointerIsHeldAndOnlyWhileTheClockRuns) {
    loadGame();
    auto& body3d = *scene().find("estrella");
    auto& spin = *body3d.getComponent<rotacionEstrella>();
    const glm::quat still = body3d.transform().rotation;
    auto& input = engine->subsystem<rt::Input>();
    // Pressed without a release, unlike tap, so the pointer stays held over the following frames.
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(3);
    // The speed answers the pointer even while the clock stands; only the turning itself waits for
    // game time.
    EXPECT_EQ(spin.rotacionVelocidad, 1000.0f);
    EXPECT_EQ(body3d.transform().rotation, still);  // the clock stands on the start screen
    input.pushPointerButton(rt::PointerButton::Primary, false);
    frames(1);
    EXPECT_EQ(spin.rotacionVelocidad, 200.0f);
    EXPECT_FALSE(spin.rotacionEstado);
    play();
    frames(1);
    EXPECT_NE(body3d.transform().rotation, still);
}

}  // namespace
