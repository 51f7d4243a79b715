/*
 * Checks the minigame collectible: which scores offer it, where it is placed, what a touch does
 * and how it sways. The tests load a game, start play, write the score into the menu and run
 * frames so that the spawner sees it. One object is used again and again: it is shown when offered
 * and hidden when caught or lost, and the spawner's flag blocks a new offer until two seconds
 * after that.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/minigames/common/MinijuegoFixture.hpp"

using namespace zibu;
using nlohmann::json;

namespace {

class ColeccionablesTest : public test::MinijuegoFixture {
  protected:
    rt::SceneObject& zibucito() { return obj("Zibucito"); }
    // Looked up on each call, so it still works after a test has built a new engine. The object is
    // found while hidden too.
    ControladorZibucito& collectible() { return *zibucito().getComponent<ControladorZibucito>(); }
    // The score and the frame the spawner sees it: a collectible shown then has not moved yet.
    void offerAt(int s) {
        menu().puntajeLocal = s;
        frames(1);
    }
    // And the next frame, in which a shown collectible starts.
    void scoreTo(int s) {
        offerAt(s);
        frames(1);
    }
};

TEST_F(ColeccionablesTest, ItIsOfferedAtTheThirdFourthAndSixthThresholdsOnTheNearestTaggedObject) {
    // The hook adds objects to the scene, so it has to be set before loadGame.
    extra = [](rt::Scene& s) {
        // As near as "Cerca", found after it: the first one found keeps the choice.
        auto& igual = s.createObject("Igual");
        igual.setTag("Puntaje");
        // The mirror image of "Cerca" at (2, 1, 0), hence the equal distance.
        igual.transform().position = {-2, 1, 0};
    };
    loadGame();
    play();
    // The scores right beside 20, 30 and 50 offer nothing: the score has to equal a threshold, not
    // just pass it.
    for (int s : {5, 10, 19, 21, 29, 31, 40, 49}) {
        scoreTo(s);
        EXPECT_FALSE(zibucito().activeSelf()) << s;
    }
    // Turned beforehand, because otherwise a missing reset of the rotation could not be seen.
    zibucito().transform().rotation = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
    offerAt(20);
    ASSERT_TRUE(zibucito().activeSelf());
    EXPECT_TRUE(spawner().ZibucitoGenerado());
    EXPECT_EQ(zibucito().parent(), &obj("Cerca"));
    // This position is relative to the new parent, not to the world.
    EXPECT_EQ(zibucito().transform().position, glm::vec3(0, 0.5f, 0));
    EXPECT_EQ(zibucito().transform().rotation, glm::quat(1, 0, 0, 0));  // parentesco without rotacionLocal
    EXPECT_FLOAT_EQ(zibucito().transform().scale.x, 0.4f);

    // Still out when the next offering score comes: neither moved nor offered again.
    obj("Lejos").transform().position = {0.5f, 0, 0};
    // With "Lejos" moved, a new offer would choose again; the parent staying the same shows that
    // none was made.
    scoreTo(30);
    EXPECT_EQ(zibucito().parent(), &obj("Cerca"));
}

// One way of configuring the spawner and what it must do to the collectible. The settings go to
// loadGame as they are.
struct Colocacion {
    const char* name;
    json settings;
    const char* parent;  // the collectible's parent afterwards; "" a root
    glm::vec3 local;     // its local position afterwards
    bool rotationReset;
};

class Placement : public ColeccionablesTest, public ::testing::WithParamInterface<Colocacion> {};

TEST_P(Placement, TheSettingsDecideWhereItGoes) {
    const Colocacion& c = GetParam();
    loadGame(c.settings);
    play();
    // A place and a turn unlike the defaults, so that keeping them can be told from resetting
    // them.
    zibucito().transform().position = {0, 7, 0};
    const glm::quat turned = glm::angleAxis(1.0f, glm::vec3(0, 0, 1));
    zibucito().transform().rotation = turned;
    offerAt(20);
    ASSERT_TRUE(zibucito().activeSelf());
    // A collectible without a parent gives an empty name, which the table uses for a root.
    const std::string parent = zibucito().parent() ? zibucito().parent()->name() : "";
    EXPECT_EQ(parent, c.parent);
    EXPECT_NEAR(glm::distance(zibucito().transform().position, c.local), 0.0f, 1e-5f);
    EXPECT_EQ(zibucito().transform().rotation == glm::quat(1, 0, 0, 0), c.rotationReset);
}

// The rotation is reset in two cases: on a parent with rotacionLocal set, and when activarEtiqueta
// is off. The lambda turns each name into part of the test's name, so names must be unique and
// made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Coleccionables, Placement,
    ::testing::Values(
        Colocacion{
            "AtTheTaggedObject", {{"activarEtiqueta", true}, {"parentesco", false}}, "", {2, 1, 0}, false},
        Colocacion{"OnTheTaggedObject",
                   {{"activarEtiqueta", true},
                    {"parentesco", true},
                    {"rotacionLocal", true},
                    {"posicionZibucito", {1, 2, 3}}},
                   "Cerca",
                   {1, 2, 3},
                   true},
        Colocacion{"OnItKeepingItsTurn",
                   {{"activarEtiqueta", true}, {"parentesco", true}, {"rotacionLocal", false}},
                   "Cerca",
                   {0, 0, 0},
                   false},
        Colocacion{"WhereItIs", {{"activarEtiqueta", false}}, "", {0, 7, 0}, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ColeccionablesTest, APickUpCountsOnlyDuringPlayAndEveryEndReArmsTwoSecondsLater) {
    loadGame();
    play();
    scoreTo(20);
    collectible().onTriggerEnter(colliderTagged("ObstaculoPlayer"));  // any other tag: nothing
    EXPECT_TRUE(zibucito().activeSelf());
    collectible().onTriggerEnter(colliderTagged("Player"));
    // A catch adds one collectible and also one point, taking the score from 20 to 21. That is no
    // threshold, so re-arming brings no new offer.
    EXPECT_EQ(menu().zibucitoLocal, 1);
    EXPECT_EQ(menu().puntajeLocal, 21);
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiZibucito1");
    // 1.9 and then 0.15 seconds fall on either side of the two-second wait.
    seconds(1.9);
    EXPECT_TRUE(spawner().ZibucitoGenerado());
    seconds(0.15);
    EXPECT_FALSE(spawner().ZibucitoGenerado());

    // Lost at the obstacles' limit while the score still offers it: it comes again once re-armed.
    menu().puntajeLocal = 30;
    frames(1);
    collectible().onTriggerEnter(colliderTagged("LimiteObstaculos"));
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_EQ(menu().zibucitoLocal, 1);
    // A loss leaves the score at 30, so the threshold still matches when the wait ends.
    seconds(2.05);
    EXPECT_TRUE(zibucito().activeSelf());

    // After the loss a touch takes it away and re-arms, but counts nothing.
    menu().GameOver();
    collectible().onTriggerEnter(colliderTagged("Player"));
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_EQ(menu().zibucitoLocal, 1);
    EXPECT_EQ(menu().puntajeLocal, 30);
    // The re-arming is a delayed call found by its name, so it is pending here and has not run
    // yet.
    EXPECT_TRUE(spawner().isInvoking("ZibucitoGeneradoFalse"));
}

TEST_F(ColeccionablesTest, AGameOfThreeCatchesYieldsThreeAndEqualThresholdsOfferOnce) {
    loadGame();
    play();
    for (int s : {20, 30, 50}) {
        scoreTo(s);
        ASSERT_TRUE(zibucito().activeSelf()) << s;
        collectible().onTriggerEnter(colliderTagged("Player"));
        // Waits past the two seconds, as an offer is skipped while the spawner is not re-armed.
        seconds(2.1);
    }
    EXPECT_EQ(menu().zibucitoLocal, 3);

    makeEngine();
    loadGame();
    // The fourth threshold now equals the third. The catch moves the score on to 21, so 20 is not
    // met a second time.
    menu().nivelesPuntaje[3] = 20;
    play();
    scoreTo(20);
    collectible().onTriggerEnter(colliderTagged("Player"));
    seconds(2.1);
    scoreTo(22);
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_EQ(menu().zibucitoLocal, 1);
}

TEST_F(ColeccionablesTest, ASpawnerWhoseTagMatchesNothingNeverShowsIt) {
    // The tag matters even with activarEtiqueta off: when no object carries it there is no offer,
    // and the spawner's flag stays down.
    loadGame({{"activarEtiqueta", false}, {"seleccionEtiqueta", "Nadie"}});
    play();
    for (int s : {20, 30, 50}) scoreTo(s);
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_FALSE(spawner().ZibucitoGenerado());
}

TEST_F(ColeccionablesTest, ItSwaysAboutThePlaceItTookATenthOfASecondAfterShowing) {
    loadGame();
    play();
    scoreTo(20);
    // Until the centre is taken it sways about the local origin, so from 0.5 it heads down.
    EXPECT_FLOAT_EQ(collectible().posicionInicialY, 0.0f);
    seconds(0.1);
    // It starts at 0.5 and falls at one unit per second for 0.1 seconds, give or take a frame, so
    // the centre is taken near 0.417.
    EXPECT_NEAR(collectible().posicionInicialY, 0.5f - 0.1f * 1.0f + 1.0f / 60.0f, 0.02f);
    // Both start outside the range of the sway, so the first sample replaces them.
    float lo = 10, hi = -10;
    // Four seconds of frames, long enough to reach both ends of the sway.
    for (int i = 0; i < 240; ++i) {
        frames(1);
        lo = std::min(lo, zibucito().transform().position.y);
        hi = std::max(hi, zibucito().transform().position.y);
    }
    const float c = collectible().posicionInicialY;
    EXPECT_NEAR(lo, c - 0.5f, 0.03f);
    EXPECT_NEAR(hi, c + 0.5f, 0.03f);
    // The sway is vertical only.
    EXPECT_EQ(zibucito().transform().position.x, 0.0f);
}

TEST_F(ColeccionablesTest, ThePlayersColliderPicksItUpThroughThePhysics) {
    extra = [](rt::Scene& s) {
        auto& p = s.createObject("Player");
        p.setTag("Player");
        // Starts far away, so nothing touches until the test moves it.
        p.transform().position = {50, 0, 0};
        p.addComponent<rt::BoxCollider>();
    };
    loadGame();
    play();
    scoreTo(20);
    // The world position is needed because the collectible hangs from a parent while the player is
    // a root.
    obj("Player").transform().position = zibucito().worldPosition();
    // Here the contact comes from the colliders and not from a direct call, so the physics needs
    // some frames to report it.
    frames(3);
    EXPECT_EQ(menu().zibucitoLocal, 1);
    EXPECT_FALSE(zibucito().activeSelf());
}

}  // namespace
