#include <gtest/gtest.h>

#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "tests/minigames/game1/Juego1Fixture.hpp"

using namespace zibu;

namespace {

// The collectible as the scene sets it up: it rides on the newest obstacle's gap.
class ZibucitoJuego1Test : public test::Juego1Fixture {
  protected:
    void SetUp() override {
        loadGame();
        play();
    }
    rt::SceneObject& zibucito() { return *scene().find("Zibucito"); }
    ControladorGeneradorZiridezod& spawner() { return get<ControladorGeneradorZiridezod>(); }
    // Waits for an obstacle near the spawners, then offers the collectible.
    void offer() {
        seconds(1.1);
        menu().puntajeLocal = menu().nivelesPuntaje[2];
        frames(1);
        ASSERT_TRUE(zibucito().activeInHierarchy());
        ASSERT_NE(zibucito().parent(), nullptr);
        ASSERT_EQ(zibucito().parent()->name(), "Obstaculo");
    }
};

TEST_F(ZibucitoJuego1Test, UncaughtItIsLostAtTheLimitBeforeItsObstacleAndDoesNotComeBackWithIt) {
    star().setActive(false);
    offer();
    rt::SceneObject* carrier = zibucito().parent();
    const float x = zibucito().worldPosition().x;
    seconds(1.0);
    EXPECT_NEAR(zibucito().worldPosition().x, x - 5.0f, 0.1f);  // carried along
    menu().puntajeLocal = menu().nivelesPuntaje[2] + 1;         // no more offers
    while (zibucito().activeSelf() && engine->clock().frameCount < 60 * 20) frames(1);
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_TRUE(carrier->activeSelf());  // it went first; its obstacle a moment later
    EXPECT_TRUE(spawner().ZibucitoGenerado());
    seconds(2.1);
    EXPECT_FALSE(spawner().ZibucitoGenerado());
    EXPECT_EQ(menu().zibucitoLocal, 0);
    seconds(10.0);  // its obstacle came round again, without it
    EXPECT_FALSE(zibucito().activeInHierarchy());
}

TEST_F(ZibucitoJuego1Test, TheStarFlyingThroughItsGapCatchesItAndScoresTwice) {
    // The star follows the collectible's height on its own line, as a perfect player would.
    star().getComponent<rt::Rigidbody>()->setKinematic(true);
    offer();
    const int before = menu().puntajeLocal;
    for (int i = 0; i < 60 * 6 && menu().zibucitoLocal == 0; ++i) {
        const glm::vec3 s = star().worldPosition();
        star().setWorldPosition({s.x, zibucito().worldPosition().y, s.z});
        frames(1);
    }
    frames(5);
    EXPECT_EQ(menu().zibucitoLocal, 1);
    EXPECT_EQ(menu().puntajeLocal, before + 2);
    EXPECT_FALSE(zibucito().activeSelf());
    EXPECT_FALSE(menu().perder);
}

}  // namespace
