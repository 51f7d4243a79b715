/*
 * Checks how minigame 1 spawns obstacles and buildings and how the score makes it harder. The rule
 * from score to interval and height is tested alone with a table, then in the running scene, where
 * the tests write the score and thresholds straight into the menu and step time. Obstacles and
 * buildings both come from pools with a fixed limit: what reaches the limit object goes back to a
 * free list and comes out again. The tests therefore watch the number in play, the free list and
 * the count of copies together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "minigames/game1/ControladorEdificios.hpp"
#include "minigames/game1/ControladorObstaculo1.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "tests/minigames/game1/Juego1Fixture.hpp"

using namespace zibu;

namespace {

// One row of the table: a score and the interval and height range it must give.
struct Nivel {
    int score;
    float interval;
    float height;
};

class LevelTable : public ::testing::TestWithParam<Nivel> {};

TEST_P(LevelTable, TheScoreSetsTheIntervalAndTheHeightRange) {
    // The second argument is the top threshold, the score from which the hardest values apply.
    const auto n = ControladorGeneradorObstaculos1::NivelPara(GetParam().score, 75);
    EXPECT_NEAR(n.tiempoSpaw, GetParam().interval, 1e-6f);
    EXPECT_NEAR(n.limiteAltura, GetParam().height, 1e-6f);
}

// Scores sit on both sides of each step, such as 14 and 15 or 74 and 75, so a comparison off by
// one fails. The interval steps at 15, 30, 45, 60 and 75, the height at 20, 40, 60 and 75. Test
// names come from the scores, so no score may appear twice.
INSTANTIATE_TEST_SUITE_P(Obstaculos, LevelTable,
                         ::testing::Values(Nivel{0, 1.0f, 1.5f}, Nivel{14, 1.0f, 1.5f}, Nivel{15, 0.9f, 1.5f},
                                           Nivel{19, 0.9f, 1.5f}, Nivel{20, 0.9f, 1.4f},
                                           Nivel{29, 0.9f, 1.4f}, Nivel{30, 0.8f, 1.4f},
                                           Nivel{39, 0.8f, 1.4f}, Nivel{40, 0.8f, 1.3f},
                                           Nivel{44, 0.8f, 1.3f}, Nivel{45, 0.7f, 1.3f},
                                           Nivel{59, 0.7f, 1.3f}, Nivel{60, 0.6f, 1.2f},
                                           Nivel{74, 0.6f, 1.2f}, Nivel{75, 0.4f, 1.0f},
                                           Nivel{500, 0.4f, 1.0f}),
                         [](const auto& i) { return "Score" + std::to_string(i.param.score); });

TEST(ObstaculosRules, BelowATopThresholdOfOverOneFiftyTheIntervalRunsOut) {
    // The interval loses a tenth for every 15 points: at 150 that is ten tenths off the starting
    // 1.0, and nothing is left.
    EXPECT_LE(ControladorGeneradorObstaculos1::NivelPara(150, 200).tiempoSpaw, 0.0f);
}

// Minigame 1 running with the star out of the way, so the game goes on as long as the test needs.
class ObstaculosTest : public test::Juego1Fixture {
  protected:
    void SetUp() override {
        loadGame();
        play();
        star().setActive(false);
    }
    ControladorGeneradorObstaculos1& obstacles() { return get<ControladorGeneradorObstaculos1>(); }
    GeneradorEdificios& buildings() { return get<GeneradorEdificios>(); }
    rt::SceneObject& spawnerOf(const char* name) { return *scene().find(name); }
    // Pooled objects are inactive, so this returns only those that are out in the scene.
    std::vector<rt::SceneObject*> live(const char* name) {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            if (o.name() == name && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
};

TEST_F(ObstaculosTest, NothingComesWhileTheClockStands) {
    // SetUp has already pressed start, so a new engine is made and the scene loaded again without
    // play.
    makeEngine();
    loadGame();
    seconds(5.0);
    EXPECT_EQ(obstacles().NumObstaculos(), 0);
    EXPECT_EQ(buildings().NumObstaculos(), 0);
}

TEST_F(ObstaculosTest, TheObstaclePoolHoldsFifteenAndReusesWhatTheLimitTakesBack) {
    // A score of 150 under a top threshold above it: the interval has run out, one a frame.
    menu().nivelesPuntaje[5] = 999;
    menu().puntajeLocal = 150;
    // Sixty frames are far more than the fifteen spawns need, so the count stops at the limit and
    // not for lack of time.
    seconds(1.0);
    EXPECT_EQ(obstacles().NumObstaculos(), 15);
    EXPECT_EQ(obstacles().copiasHechas(), 15u);
    // New copies come at the spawner's own height and never bob.
    auto& spawner = spawnerOf("ControladorGeneradorObstaculos1");
    const float y0 = spawner.worldPosition().y;
    for (auto* o : live("Obstaculo")) {
        EXPECT_NEAR(o->worldPosition().y, y0, 1e-4f);
        EXPECT_FALSE(o->getComponent<ControladorObstaculo1>()->movimientoAltura);
        // A fresh copy hangs from nothing; the search for reused obstacles below depends on this
        // difference.
        EXPECT_EQ(o->parent(), nullptr);
    }
    seconds(3.5);
    EXPECT_EQ(obstacles().NumObstaculos(), 15);  // however long the timer has run
    EXPECT_EQ(obstacles().copiasHechas(), 15u);

    // Those that reach the limit go back and come out again, from the free list, one a frame.
    rt::SceneObject* reused = nullptr;
    // Checked on every one of 180 frames: the obstacles in play and those on the free list always
    // add up to the fifteen copies made.
    for (int i = 0; i < 60 * 3; ++i) {
        frames(1);
        ASSERT_EQ(obstacles().NumObstaculos() + static_cast<int>(obstacles().ListaObstaculos().size()), 15);
        // A reused obstacle is recognised by its parent, the spawner; the first one seen is kept.
        for (auto* o : live("Obstaculo"))
            if (o->parent() == &spawner && !reused) reused = o;
    }
    ASSERT_NE(reused, nullptr);
    EXPECT_EQ(obstacles().copiasHechas(), 15u);  // nothing new once the free list has some
    // As a child of the spawner it has a local height, which is its offset from the spawner and
    // must stay within the range.
    EXPECT_LE(std::fabs(reused->transform().position.y), obstacles().LimiteAltura() + 1e-4f);
    EXPECT_TRUE(reused->getComponent<ControladorObstaculo1>()->movimientoAltura);
}

TEST_F(ObstaculosTest, ReusedObstaclesBobFromTheThirdThresholdAtTheScoreOverTwentyFive) {
    seconds(8.0);  // the first ones went back to the pool
    // The free list must hold something, because only reused obstacles are given the bobbing flag.
    ASSERT_FALSE(obstacles().ListaObstaculos().empty());
    menu().puntajeLocal = 22;  // N2 = 20: flagged, but at a speed of 22 div 25 = 0
    seconds(1.0);
    auto bobbing = [&] {
        std::vector<rt::SceneObject*> out;
        for (auto* o : live("Obstaculo"))
            if (o->getComponent<ControladorObstaculo1>()->movimientoAltura) out.push_back(o);
        return out;
    };
    auto flagged = bobbing();
    ASSERT_FALSE(flagged.empty());
    // The flag is on but the speed is 0, so thirty frames must leave the height exactly the same.
    const float y = flagged[0]->transform().position.y;
    EXPECT_EQ(flagged[0]->getComponent<ControladorObstaculo1>()->velocidadAltura, 0.0f);
    frames(30);
    EXPECT_EQ(flagged[0]->transform().position.y, y);

    // The division is whole: 50 div 25 = 2.
    menu().puntajeLocal = 50;  // speed 2 for those reused from now on
    seconds(6.0);
    bool moving = false;
    for (auto* o : bobbing()) {
        auto& c = *o->getComponent<ControladorObstaculo1>();
        // Obstacles reused before the score changed keep their earlier speed and are passed over.
        if (c.velocidadAltura != 2.0f) continue;
        const float before = o->transform().position.y;
        frames(1);
        moving = moving || o->transform().position.y != before;
        // The height may pass the limit by one frame's step, 2/60 or about 0.033, before it turns.
        EXPECT_LE(std::fabs(o->transform().position.y), obstacles().LimiteAltura() + 2.0f / 60.0f + 1e-4f);
    }
    EXPECT_TRUE(moving);
}

TEST_F(ObstaculosTest, AtTheTopThresholdTheyComeEveryFourTenthsOfASecond) {
    // The score is set from outside; one frame is enough for the spawner to read it and take the
    // new level.
    menu().puntajeLocal = 75;
    frames(1);
    EXPECT_FLOAT_EQ(obstacles().tiempoSpaw, 0.4f);
    EXPECT_FLOAT_EQ(obstacles().LimiteAltura(), 1.0f);
}

TEST_F(ObstaculosTest, TheCityHoldsTwentyBuildingsEachABrightColourWhileItIsOut) {
    // With the far limit switched off no building goes back, so the pool fills to its twenty and
    // each keeps its first colour.
    scene().find("LimiteObstaculosFondo")->setActive(false);
    seconds(25.0);
    EXPECT_EQ(buildings().NumObstaculos(), 20);
    const std::set<std::string> five{"#ECF182", "#F1829E", "#CA82F1", "#82A5F1", "#82F191"};
    std::set<glm::vec4*> seen;
    // Returns the colour by value, so the stored one does not follow later changes to the
    // material.
    auto colourOf = [](rt::SceneObject& e) { return e.getComponent<rt::MeshRenderer>()->material.color; };
    auto bright = [&](glm::vec4 c) {
        for (const auto& hex : five) {
            glm::vec4 v;
            ControladorEdificios::LeerColor(hex, v);
            // A small distance is allowed because the colours are floats converted from hex text.
            if (glm::distance(v, c) < 1e-5f) return true;
        }
        return false;
    };
    std::map<rt::SceneObject*, glm::vec4> colours;
    // The buildings come in four kinds, named Edificio1 to Edificio4, and all of them are gathered
    // into one map.
    for (int k = 1; k <= 4; ++k)
        for (auto* e : live(("Edificio" + std::to_string(k)).c_str())) {
            EXPECT_TRUE(bright(colourOf(*e)));
            colours[e] = colourOf(*e);
            // A half turn about the vertical, whatever it hangs from.
            EXPECT_NEAR(std::fabs(glm::dot(e->worldRotation(),
                                           glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)))),
                        1.0f, 1e-5f);
        }
    // The keys are object pointers, so twenty entries mean twenty different buildings.
    EXPECT_EQ(colours.size(), 20u);
    seconds(2.0);
    for (auto& [e, c] : colours) EXPECT_EQ(colourOf(*e), c);  // kept while out

    // Buildings now reach the limit, return to the pool and come out again during the thirty
    // seconds.
    scene().find("LimiteObstaculosFondo")->setActive(true);
    int changed = 0;
    seconds(30.0);
    for (auto& [e, c] : colours) changed += colourOf(*e) != c;
    // A new draw can land on the same colour, so the test asks for some change and not for twenty.
    EXPECT_GT(changed, 0);  // reused ones took new colours, drawn again each time
    // Half a minute of reuse has added no copy beyond the first twenty.
    EXPECT_EQ(buildings().copiasHechas(), 20u);
}

TEST_F(ObstaculosTest, TheFloorPatternScrollsLeftAtSixTenthsOfAWidthASecond) {
    auto& mat = scene().find("Piso")->getComponent<rt::MeshRenderer>()->material;
    const float x0 = mat.mainTextureOffset.x;
    seconds(0.5);
    float moved = mat.mainTextureOffset.x - x0;
    // Subtracting the floor wraps the shift into 0 to 1, whether or not the offset itself was
    // wrapped: -0.3 has a floor of -1 and becomes 0.7.
    moved -= std::floor(moved);
    // The tolerance is a little over one frame of scrolling, 0.6/60 = 0.01.
    EXPECT_NEAR(moved, 1.0f - 0.3f, 0.011f);  // -0.3 of a width, the pattern repeating every width
}

}  // namespace
