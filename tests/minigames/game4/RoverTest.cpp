/*
 * Plays the rover minigame frame by frame and checks fuel, steering, boosts, losses, gravity,
 * wheels and gauge. The fixture builds a scene with the rover on its start screen, and a test that
 * needs the game under way calls play() first. Touches go straight to the rover's trigger handler
 * and take effect within the call, while steering, the fuel cap and the gauge need frames to pass
 * before they are checked. The parameterised suites share that fixture, and the rule that picks a
 * steering side is tested without an engine.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "tests/minigames/game4/Juego4Fixture.hpp"

using namespace zibu;

namespace {

// The rover on its planet, on the start screen.
class RoverTest : public test::Juego4Fixture {
  protected:
    void SetUp() override {
        // Set before load(), so that the scene it loads holds the rover the accessors below look
        // up.
        construir = [](rt::Scene& s) { construirRover(s); };
        load();
    }
    ControladorPlayerJuego4& rover() { return get<ControladorPlayerJuego4>(); }
    rt::Camera& camara() { return *rover().camara; }
    rt::AudioSource& motor() { return *tablero().audioSFX1; }
    rt::AudioSource& efectos() { return *tablero().audioSFX3; }
    // Calls the handler directly instead of letting colliders meet, so a touch happens at once and
    // exactly as often as the test asks.
    void tocarCon(const char* tag) { rover().onTriggerEnter(tocar(tag)); }
    // Moves before pressing, so the press already lands at x. The button stays down until the test
    // releases it.
    void sostener(float x) {
        input().pushPointerMove(x, 360);
        input().pushPointerButton(rt::PointerButton::Primary, true);
    }
};

TEST_F(RoverTest, WithNoCellTheFuelRunsOutFifteenSecondsIntoPlayAndEndsTheGameOnce) {
    frames(30);
    EXPECT_EQ(rover().cantidadEnergia, 15) << "nothing drains on the start screen";
    play();
    EXPECT_TRUE(motor().isPlaying());
    EXPECT_TRUE(motor().loop);
    EXPECT_EQ(motor().lastClip(), "motor");
    // Fifteen units at one per second; the margin allows for the drain and the check falling on
    // frame borders.
    const double vacio = hasta([&] { return rover().cantidadEnergia == 0; });
    EXPECT_NEAR(vacio, 15.0, 2.5 * kFrame);
    frames(1);  // the last unit goes between frames; the rover sees the empty tank in the next
    EXPECT_TRUE(menu().Perder());
    EXPECT_EQ(derrotas(), 1u);
    EXPECT_FALSE(motor().isPlaying());
    EXPECT_FALSE(motor().loop);
    EXPECT_EQ(efectos().lastClip(), "desactivar");
    EXPECT_FALSE(obj("BarraEnergia").activeSelf());
    // Taken after the shutdown sound, so handling the empty tank again in the next three seconds
    // would raise the count.
    const auto sonidos = efectos().playCount();
    seconds(3);
    EXPECT_EQ(derrotas(), 1u) << "an empty tank ends the game once";
    EXPECT_EQ(efectos().playCount(), sonidos);
    EXPECT_EQ(rover().cantidadEnergia, 0);
}

// Fuel before a cell is taken, and one frame after it.
struct Carga {
    int antes;
    int despues;
};

class CargaTest : public RoverTest, public ::testing::WithParamInterface<Carga> {};

TEST_P(CargaTest, ACellGivesAPointAndFourUnitsCappedAtTwentyByTheNextFrame) {
    play();
    rover().cantidadEnergia = GetParam().antes;
    tocarCon(etiquetas::kPuntaje);
    // The handler adds four without a cap, so 18 reads 22 until the next frame cuts it to 20,
    // while 15 becomes 19 and stays there.
    EXPECT_EQ(rover().cantidadEnergia, GetParam().antes + 4);
    EXPECT_EQ(menu().PuntajeLocal(), 1);
    frames(1);
    EXPECT_EQ(rover().cantidadEnergia, GetParam().despues);
}

// One start that crosses the cap, one that stays below it and one already full. The starting fuel
// names the case, so it must differ between cases.
INSTANTIATE_TEST_SUITE_P(Rover, CargaTest, ::testing::Values(Carga{18, 20}, Carga{15, 19}, Carga{20, 20}),
                         [](const auto& i) { return "From" + std::to_string(i.param.antes); });

TEST(RoverRules, ThePointerSteersByTheScreenHalfInWholePixels) {
    // The fraction is dropped before comparing with half the width: 639.9 counts as 639 and steers
    // left, 640.7 counts as 640 and does nothing, 641 steers right. The dead middle is a single
    // pixel wide.
    const std::pair<float, int> casos[] = {{0, -1},     {639, -1}, {639.9f, -1}, {640, 0},
                                           {640.7f, 0}, {641, 1},  {1279, 1}};
    for (auto [x, lado] : casos) EXPECT_EQ(ControladorPlayerJuego4::LadoGiro(x, 1280), lado) << x;
    EXPECT_EQ(ControladorPlayerJuego4::LadoGiro(640, 1281), 0) << "half of an odd width rounds down";
    EXPECT_EQ(ControladorPlayerJuego4::LadoGiro(640.5f, 1281), 0);
}

class GiroTest : public RoverTest, public ::testing::WithParamInterface<std::pair<float, int>> {};

TEST_P(GiroTest, HoldingOneHalfTurnsTheRoverAndLeansTheCameraTheMiddleDoesNothing) {
    const auto [x, lado] = GetParam();
    play();
    sostener(x);
    frames(20);
    EXPECT_EQ(rover().objetivoCamara(), 4.0f * static_cast<float>(lado));
    // The rover's own up axis in world space. The dot product keeps only the turn about that axis,
    // so tumbling about the others does not count as steering.
    const glm::vec3 arriba = rover().gameObject().worldRotation() * glm::vec3(0, 1, 0);
    const float giro = glm::dot(rover().rb->angularVelocity(), arriba);
    if (lado == 0) {
        EXPECT_NEAR(giro, 0.0f, 1e-4f);
        EXPECT_EQ(camara().gameObject().transform().position.x, 0.0f);
    } else {
        // Left of the screen turns about plus up (to the left of the camera behind), right about minus.
        EXPECT_GT(-giro * static_cast<float>(lado), 0.01f);
        // Only the direction of the lean matters here; its exact target, 4 units to the held side,
        // is checked above.
        EXPECT_GT(camara().gameObject().transform().position.x * static_cast<float>(lado), 0.0f);
    }
    input().pushPointerButton(rt::PointerButton::Primary, false);
    frames(2);
    EXPECT_EQ(rover().objetivoCamara(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Rover, GiroTest,
                         ::testing::Values(std::pair{100.0f, -1}, std::pair{640.0f, 0},
                                           std::pair{1000.0f, 1}),
                         [](const auto& i) { return "X" + std::to_string(static_cast<int>(i.param.first)); });

TEST_F(RoverTest, NoSteeringOnTheStartScreen) {
    // On the left half, which during play would set the camera target to -4.
    sostener(100);
    frames(5);
    EXPECT_EQ(rover().objetivoCamara(), 0.0f);
}

TEST_F(RoverTest, ASecondBoostRestartsTheFiveSecondsWithTheSameValues) {
    play();
    tocarCon(etiquetas::kHabilidadPlayer);
    EXPECT_TRUE(rover().habilidadActiva);
    // A boost doubles the drive from 700 and raises the turning speed from 12 to 18. Applied again
    // on top of itself it would reach 2800.
    EXPECT_FLOAT_EQ(rover().impulso, 1400.0f);
    EXPECT_FLOAT_EQ(rover().rotacionVelocidad, 18.0f);
    EXPECT_TRUE(rover().particulaPropulsion->isEmitting());
    EXPECT_EQ(efectos().lastClip(), "bust");
    seconds(3);
    tocarCon(etiquetas::kHabilidadPlayer);
    EXPECT_FLOAT_EQ(rover().impulso, 1400.0f) << "not doubled again";
    EXPECT_FLOAT_EQ(rover().rotacionVelocidad, 18.0f);
    // The second pickup moves the start time, so the boost ends 3 + 5 = 8 seconds after the first
    // one instead of 5.
    EXPECT_FLOAT_EQ(rover().tiempoHabilidad, static_cast<float>(engine->clock().time));
    EXPECT_EQ(log.count("Impulso"), 2u);
    seconds(4.9);
    EXPECT_TRUE(rover().habilidadActiva) << "7.9 s after the first boost, 4.9 s after the second";
    const double fin = hasta([&] { return !rover().habilidadActiva; }, 1.0);
    EXPECT_NEAR(fin, 0.1, 2 * kFrame);
    EXPECT_FLOAT_EQ(rover().impulso, 700.0f);
    EXPECT_FLOAT_EQ(rover().rotacionVelocidad, 12.0f);
    EXPECT_FALSE(rover().particulaPropulsion->isEmitting());
}

TEST_F(RoverTest, TheCameraWidensToNinetyDuringABoostAndNarrowsBackToSixty) {
    play();
    rover().cantidadEnergia = 20;
    tocarCon(etiquetas::kHabilidadPlayer);
    float mayor = 0;
    // The condition doubles as a probe: it records the widest view at each check, as the peak
    // could be missed by looking once at the end.
    hasta([&] {
        mayor = std::max(mayor, camara().fieldOfView());
        return !rover().habilidadActiva;
    });
    EXPECT_GT(mayor, 89.5f);
    EXPECT_LE(mayor, 90.0f);
    // Filled again because driving burns a unit per second, and an empty tank would end the game
    // while the view is still narrowing.
    rover().cantidadEnergia = 20;
    seconds(8);
    EXPECT_NEAR(camara().fieldOfView(), 60.0f, 0.05f);
    EXPECT_GE(camara().fieldOfView(), 60.0f);
}

TEST_F(RoverTest, AnObstacleEndsTheGameOnceWithTheExplosionAndLeavesTheMotorRunning) {
    play();
    tocarCon(etiquetas::kObstaculoPlayer);
    // No frame passes between the two touches, so the loss must already be noted when the second
    // arrives.
    tocarCon(etiquetas::kObstaculoPlayer);
    EXPECT_EQ(derrotas(), 1u);
    EXPECT_TRUE(obj("Explosion").activeSelf());
    EXPECT_FALSE(obj("BarraEnergia").activeSelf());
    EXPECT_EQ(efectos().lastClip(), "explosion");
    EXPECT_EQ(efectos().playCount(), 1u);
    // Gives the rover time to silence the motor, as it does for an empty tank; after a crash it
    // must not.
    frames(10);
    EXPECT_TRUE(motor().isPlaying());
}

TEST_F(RoverTest, NothingIsPickedUpAfterTheLoss) {
    play();
    menu().GameOver();
    const float impulso = rover().impulso;
    tocarCon(etiquetas::kPuntaje);
    tocarCon(etiquetas::kHabilidadPlayer);
    EXPECT_EQ(rover().cantidadEnergia, 15);
    EXPECT_EQ(menu().PuntajeLocal(), 0);
    EXPECT_FALSE(rover().habilidadActiva);
    EXPECT_EQ(rover().impulso, impulso);
    EXPECT_EQ(log.count("Impulso"), 0u);
}

TEST_F(RoverTest, ACellMetByTheBodyAndTheTriggerVolumeInOneStepCountsOnce) {
    play();
    auto& celda = scene().createObject("CeldaSuelta");
    celda.setTag(etiquetas::kPuntaje);
    // Placed on the rover itself, so both of its volumes overlap the cell in the same step.
    // Counting each contact would give two points.
    celda.transform().position = rover().gameObject().worldPosition();
    celda.addComponent<rt::SphereCollider>().setTrigger(true);
    frames(2);
    EXPECT_EQ(menu().PuntajeLocal(), 1);
}

TEST_F(RoverTest, EveryPhysicsStepPullsTowardsThePlanetAndStandsTheRoverUpright) {
    auto& r = rover().gameObject();
    // Starts tilted, with the planet off to one side, so a rover that is never stood upright
    // fails.
    r.transform().rotation = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 0, 1));
    obj("Planeta").transform().position = {3, 0, 0};
    play();
    for (int i = 0; i < 20; ++i) {
        // Spoils the gravity in each round, which shows that the steps keep writing it and do not
        // just set it once.
        fisica().setGravity({0, 5, 0});
        frames(2);  // at least one physics step
        // Where the rover stood when the last step began (no contacts: it moved by its velocity).
        const glm::vec3 antes = r.worldPosition() - rover().rb->velocity() * 0.02f;
        // Gravity is the plain vector from the rover to the planet, not a unit vector, so its
        // strength equals the distance: 30 units away pulls with 30.
        const glm::vec3 g = fisica().gravity();
        ASSERT_NEAR(glm::length(g - (obj("Planeta").worldPosition() - antes)), 0.0f, 1e-3f) << "frame " << i;
        const glm::vec3 arriba = r.worldRotation() * glm::vec3(0, 1, 0);
        // A dot product of 1 means the rover's up axis points straight away from the planet.
        ASSERT_NEAR(glm::dot(arriba, -glm::normalize(g)), 1.0f, 1e-3f) << "frame " << i;
    }
}

TEST_F(RoverTest, LeavingTheSceneAnyWayRestoresTheUsualGravity) {
    engine->registerScene("Otra", [](rt::Scene& s) { s.createObject("Nada"); });
    play();
    frames(5);
    // Without this the last check would pass even if play had never changed the gravity.
    ASSERT_NE(fisica().gravity(), glm::vec3(0, -9.81f, 0));
    engine->loadScene("Otra");
    frames(1);
    EXPECT_EQ(scene().name(), "Otra");
    EXPECT_EQ(fisica().gravity(), glm::vec3(0, -9.81f, 0));
}

TEST_F(RoverTest, TheWheelsRollWithTheDriveOnlyDuringPlay) {
    auto& rueda = obj("Rueda");
    auto angulo = [&] { return glm::degrees(glm::angle(rueda.transform().rotation)); };
    play();
    const float a0 = angulo();
    frames(6);
    // 700 / 1.5 is about 466.7 degrees per second, so a tenth of a second rolls the wheel by 46.7.
    EXPECT_NEAR(angulo() - a0, 700.0f / 1.5f * 6.0f * static_cast<float>(kFrame), 0.01f);
    menu().GameOver();
    const float a1 = angulo();
    frames(6);
    EXPECT_EQ(angulo(), a1);
}

TEST_F(RoverTest, TheGaugeEasesTowardsTheFuelAndTheDumpShowsIt) {
    play();
    rover().cantidadEnergia = 5;
    frames(1);
    const float paso = rover().energiaActual;
    // One frame closes 10 * kFrame of the gap. From 15 towards 5 the gap is 10, so at 60 frames
    // per second a sixth of it goes and about 13.33 is left.
    EXPECT_NEAR(paso, 15.0f - 10.0f * (10.0f * static_cast<float>(kFrame)), 1e-3f);
    seconds(1.5);
    // Compared with the current fuel, not with 5, because driving goes on burning it while the
    // gauge catches up.
    EXPECT_NEAR(rover().energiaActual, static_cast<float>(rover().cantidadEnergia), 0.05f);
    EXPECT_NEAR(rover().barraEnergia->fillAmount(), rover().energiaActual / 20.0f, 1e-6f);
    nlohmann::json j;
    rover().aportarVolcado(j);
    EXPECT_EQ(j["combustible"], rover().cantidadEnergia);
    EXPECT_EQ(j["energiaActual"], rover().energiaActual);
    EXPECT_EQ(j["habilidadActiva"], false);
}

}  // namespace
