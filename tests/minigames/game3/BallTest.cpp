/*
 * Tests the minigame 3 ball and the float that carries it: launch, constant speed, contacts, the
 * loss, and the float's steering. The ball starts as a child of the float and leaves it at launch;
 * from then on each physics step resets its speed to `velocidad`. Contacts are mostly made by
 * calling onCollisionEnter directly, while one test lets the physics find two obstacles by itself.
 * The pure rules are tested as static functions with given random draws. The last suite builds its
 * own scene to test the rolling effect, whose rate depends on the ball's speed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "tests/minigames/game3/Juego3Fixture.hpp"

using namespace zibu;

namespace {

// The float with the ball resting on it, on the start screen.
class BallTest : public test::Juego3Fixture {
  protected:
    void SetUp() override {
        construir = [](rt::Scene& s) { construirBall(s); };
        load();
    }
    ControladorBall& ball() { return get<ControladorBall>(); }
    rt::SceneObject& flotador() { return obj("Flotador"); }
    rt::Rigidbody& cuerpo() { return *ball().rbBall; }
    // Tests compare this count before and after an event, because a channel may already have
    // played something.
    std::uint64_t toques(rt::AudioSource* canal) const { return canal->playCount(); }
    void lanzar() {
        play();
        // Launches without a press, so the pointer plays no part. play() has to come first, since
        // a launch outside play is refused.
        ball().Lanzamiento();
        ASSERT_TRUE(ball().movimiento);
    }
    // One finger down, then moved by dx pixels per frame for n frames.
    void arrastrar(float dx, int n) {
        // Starts from the same place on each call; the float moves by the change in position, so
        // it carries on from where it stands.
        float x = 640;
        input().pushTouch(0, x, 360, rt::TouchPhase::Began);
        frames(1);
        for (int i = 0; i < n; ++i) {
            x += dx;
            input().pushTouch(0, x, 360, rt::TouchPhase::Moved);
            frames(1);
        }
        // The lift repeats the last position and adds no movement, so a call moves the finger by
        // exactly n * dx pixels.
        input().pushTouch(0, x, 360, rt::TouchPhase::Ended);
        frames(1);
    }
    // Angle of the float's forward axis about y, measured from z and positive toward x.
    float yaw() {
        const glm::vec3 z = flotador().worldRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(z.x, z.z));
    }
};

TEST_F(BallTest, ItTakesItsOwnColliderAndBodyAndTheScenesControllers) {
    EXPECT_NE(ball().esferaCollider, nullptr);
    EXPECT_NE(ball().rbBall, nullptr);
    EXPECT_EQ(ball().controladorMenuJuego, &menu());
    EXPECT_EQ(ball().controladorSonidoJuego3, &get<ControladorSonidoJuego3>());
    EXPECT_FALSE(ball().movimiento);
}

TEST_F(BallTest, APressOnTheStartScreenLaunchesNothingTheFirstPressOfPlayDoes) {
    boton(true);
    // The press is held over several frames, so a launch on the start screen would have time to
    // show.
    frames(5);
    EXPECT_FALSE(ball().movimiento);
    EXPECT_EQ(ball().gameObject().parent(), &flotador());
    // Let go before play begins, so that the launch needs a new press.
    boton(false);
    frames(1);
    play();
    EXPECT_FALSE(ball().movimiento) << "no press yet";
    boton(true);
    frames(1);
    EXPECT_TRUE(ball().movimiento);
    EXPECT_EQ(ball().gameObject().parent(), nullptr) << "no longer moves with the float";
    frames(3);
    // 10 is the ball's starting value of `velocidad`.
    EXPECT_NEAR(glm::length(cuerpo().velocity()), 10.0f, 1e-3f);
    const glm::vec3 d = glm::normalize(cuerpo().velocity());
    // The initial vector has x = 3 and a squared length of 73, so after normalizing x is about
    // 0.351.
    EXPECT_NEAR(d.x, 3.0f / std::sqrt(73.0f), 1e-3f) << "launched along velocidadInicial";
}

struct Estado {
    const char* nombre;
    bool jugar;
    bool perder;
    bool lanza;
};

class LanzamientoTest : public BallTest, public ::testing::WithParamInterface<Estado> {};

TEST_P(LanzamientoTest, OnlyAGameInPlayLaunchesTheBall) {
    const Estado& e = GetParam();
    if (e.jugar) play();
    // Reached by way of play(), so the refusal comes from the loss and not from a game that never
    // began.
    if (e.perder) menu().GameOver();
    ball().Lanzamiento();
    EXPECT_EQ(ball().movimiento, e.lanza);
    // Launching and leaving the float go together; a refused launch must leave the ball attached.
    EXPECT_EQ(ball().gameObject().parent() == nullptr, e.lanza);
}

INSTANTIATE_TEST_SUITE_P(Ball, LanzamientoTest,
                         ::testing::Values(Estado{"StartScreen", false, false, false},
                                           Estado{"Playing", true, false, true},
                                           Estado{"Lost", true, true, false}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(BallTest, EveryPhysicsStepHoldsTheSpeedWhateverTheBodyWasGiven) {
    lanzar();
    // The vectors are too slow, too fast and nearly still. (30, -40, 0) has length 50 and becomes
    // (6, -8, 0), the same direction at speed 10.
    for (const glm::vec3 v : {glm::vec3(1, 0, 0), glm::vec3(30, -40, 0), glm::vec3(0, 0.2f, 0)}) {
        cuerpo().setVelocity(v);
        frames(1);
        EXPECT_NEAR(glm::length(cuerpo().velocity()), 10.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(glm::normalize(cuerpo().velocity()), glm::normalize(v)), 1.0f, 1e-4f);
    }
}

struct Constante {
    glm::vec3 v;
    float velocidad;
    glm::vec3 esperada;
};

TEST(BallRules, TheConstantSpeedKeepsTheDirectionAndHasNoneBelowATinyLength) {
    // (3, 4, 0) has length 5, so speed 10 doubles it to (6, 8, 0). The vector of length 0.000005
    // gives zero, because dividing by so small a length would turn noise into a direction.
    const Constante casos[] = {
        {{3, 4, 0}, 10, {6, 8, 0}},         {{0, 0, -2}, 5, {0, 0, -5}}, {{3, 4, 0}, 0, {0, 0, 0}},
        {{0.000005f, 0, 0}, 10, {0, 0, 0}}, {{0, 0, 0}, 10, {0, 0, 0}},
    };
    for (const auto& c : casos) {
        const glm::vec3 r = ControladorBall::VelocidadConstante(c.v, c.velocidad);
        EXPECT_NEAR(glm::length(r - c.esperada), 0.0f, 1e-5f) << c.v.x << "," << c.v.y << "," << c.v.z;
    }
}

struct Empujon {
    glm::vec3 v;
    // Two draws from 0 to 1: r picks the sign of x's push and r2 that of y's.
    float r, r2;
    glm::vec3 esperada;
};

// k starts at 5. A slow x sets it to -5 for r below a half, else to 5, and adds it; a slow y then
// adds -k for r2 below a half, else k. In the last row k stays 5, so x becomes 5.999 and y becomes
// 5. The z part is left alone.
TEST(BallRules, AnAxisSlowerThanOneGetsAPushOfFiveAndYFollowsXsSign) {
    const Empujon casos[] = {
        {{0.5f, 3, 0}, 0.2f, 0.9f, {-4.5f, 3, 0}},     // x slow, r below a half: -5
        {{0.5f, 3, 0}, 0.7f, 0.1f, {5.5f, 3, 0}},      // x slow: +5; y fast: untouched
        {{3, 0.2f, 0}, 0.1f, 0.2f, {3, -4.8f, 0}},     // y slow alone: -k with k still 5
        {{3, -0.2f, 0}, 0.1f, 0.7f, {3, 4.8f, 0}},     // ... or +k
        {{0, 0, 1}, 0.2f, 0.2f, {-5, 5, 1}},           // both slow: k is -5, so -k pushes y up
        {{0, 0, 1}, 0.2f, 0.7f, {-5, -5, 1}},          // both slow: k is -5
        {{-1, 1, 0}, 0.0f, 0.0f, {-1, 1, 0}},          // exactly 1 is not below 1
        {{0.999f, 0, 0}, 0.5f, 0.5f, {5.999f, 5, 0}},  // a draw of one half counts as the upper side
    };
    for (const auto& c : casos) {
        const glm::vec3 r = ControladorBall::Empujon(c.v, c.r, c.r2);
        EXPECT_NEAR(glm::length(r - c.esperada), 0.0f, 1e-5f) << c.v.x << "," << c.v.y << " r=" << c.r;
    }
}

TEST_F(BallTest, AWallContactKicksAFlatBallAndPlaysTheBounce) {
    lanzar();
    cuerpo().setVelocity({0.5f, 8, 0});
    const auto rebotes = toques(tablero().audioSFX1);
    ball().onCollisionEnter(tocar("Pared"));
    // Read right after the contact with no frame in between, because the next physics step would
    // scale the vector back to `velocidad`.
    const glm::vec3 v = cuerpo().velocity();
    EXPECT_NEAR(std::abs(v.x), 0.5f + 5.0f, 1e-4f);
    EXPECT_TRUE(std::abs(v.x - 5.5f) < 1e-4f || std::abs(v.x + 4.5f) < 1e-4f);
    // An axis at 1 or more gets no push, so y keeps its 8.
    EXPECT_FLOAT_EQ(v.y, 8.0f);
    EXPECT_EQ(toques(tablero().audioSFX1), rebotes + 1);
    EXPECT_EQ(tablero().audioSFX1->lastClip(), "rebotar");
    EXPECT_EQ(menu().PuntajeLocal(), 0);
}

struct Tope {
    float antes;
    // A balloon adds 2 without looking at the limit, so 49 becomes 51 for a moment.
    float trasElGlobo;
    float trasElFrame;
};

class TopeTest : public BallTest, public ::testing::WithParamInterface<Tope> {};

TEST_P(TopeTest, ABalloonAddsAPointAndTheSpeedUpWhichIsCappedAtFiftyByTheNextFrame) {
    const Tope& t = GetParam();
    lanzar();
    // Set by hand, so a single balloon is enough to reach or pass the limit.
    ball().velocidad = t.antes;
    ball().onCollisionEnter(tocar(etiquetas::kPuntaje));
    EXPECT_EQ(menu().PuntajeLocal(), 1);
    EXPECT_FLOAT_EQ(ball().velocidad, t.trasElGlobo);
    frames(1);
    // The frame brings 51 down to 50, and also 72, however far above the limit it was. Values up
    // to 50 stay as they are.
    EXPECT_FLOAT_EQ(ball().velocidad, t.trasElFrame);
    // That frame's physics step still ran at the uncapped speed; the next one runs capped.
    frames(1);
    EXPECT_NEAR(glm::length(cuerpo().velocity()), t.trasElFrame, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Ball, TopeTest,
                         ::testing::Values(Tope{10, 12, 12}, Tope{48, 50, 50}, Tope{49, 51, 50},
                                           Tope{50, 52, 50}, Tope{70, 72, 50}),
                         [](const auto& i) {
                             // The starting speed tells the rows apart in the test names, so it
                             // has to differ from row to row.
                             return "From" + std::to_string(static_cast<int>(i.param.antes));
                         });

TEST_F(BallTest, AnObstacleBurstsTheBubbleOnceAndLaterContactsCountNothing) {
    lanzar();
    auto* sfx = tablero().audioSFX1;
    auto* voces = tablero().audioVoces;
    const auto sfxAntes = toques(sfx);
    const auto vocesAntes = toques(voces);
    ball().onCollisionEnter(tocar(etiquetas::kObstaculoPlayer));
    // The second contact comes in the same frame, so what ends the game must take effect inside
    // the first call and not wait for an update.
    ball().onCollisionEnter(tocar(etiquetas::kObstaculoPlayer));
    EXPECT_EQ(derrotas(), 1u);
    EXPECT_TRUE(menu().Perder());
    EXPECT_EQ(toques(sfx), sfxAntes + 1);
    EXPECT_EQ(sfx->lastClip(), "impacto");
    EXPECT_EQ(toques(voces), vocesAntes + 1);
    EXPECT_EQ(voces->lastClip(), "vocesImpacto");
    EXPECT_FALSE(obj("Burbuja").activeSelf());
    EXPECT_TRUE(obj("ExplosionBurbuja").activeSelf());
    // Without its material the collider loses its bounce settings, and with gravity on the ball
    // falls instead of flying on.
    EXPECT_FALSE(ball().esferaCollider->material().has_value());
    EXPECT_TRUE(cuerpo().useGravity());
    EXPECT_FLOAT_EQ(ball().velocidad, 0.0f);

    // A balloon and a wall after the loss: neither may score, speed the ball up or play a sound.
    ball().onCollisionEnter(tocar(etiquetas::kPuntaje));
    ball().onCollisionEnter(tocar("Pared"));
    EXPECT_EQ(menu().PuntajeLocal(), 0);
    EXPECT_FLOAT_EQ(ball().velocidad, 0.0f) << "no speed-up after the loss";
    EXPECT_EQ(toques(sfx), sfxAntes + 1) << "no bounce sound after the loss";
    frames(2);
    // Still true after the loss, so the physics step goes on setting the speed, now to 0.
    EXPECT_TRUE(ball().movimiento);
    // Each step sets the direction times 0, so gravity only adds what one step gives.
    EXPECT_LE(glm::length(cuerpo().velocity()), 9.81f * 0.02f + 1e-3f);
    EXPECT_EQ(derrotas(), 1u);
}

// Here the contacts come from the physics and not from direct calls, so the guard against a second
// defeat is tested with two contacts of one step.
TEST_F(BallTest, TwoObstaclesTouchedInOnePhysicsStepEndTheGameOnce) {
    // Both obstacles already overlap the resting ball: the first step of play meets them together.
    for (float x : {-0.8f, 0.8f}) {
        auto& o = scene().createObject("Obstaculo");
        o.setTag(etiquetas::kObstaculoPlayer);
        o.transform().position = {x, 1, 0};
        o.addComponent<rt::BoxCollider>();
    }
    // The obstacles are in place before this, so the ball has not moved away when play begins.
    play();
    frames(2);
    EXPECT_EQ(derrotas(), 1u);
    EXPECT_EQ(toques(tablero().audioVoces), 1u);
    EXPECT_TRUE(obj("ExplosionBurbuja").activeSelf());
}

struct Arrastre {
    float dx;
    int n;
    // Where the float ends. It starts at 0, so this is also the distance covered.
    float x;
};

class ArrastreTest : public BallTest, public ::testing::WithParamInterface<Arrastre> {};

TEST_P(ArrastreTest, TheFloatFollowsTheFingerAtAFiftiethOfAUnitPerPixelWithinTwelve) {
    const Arrastre& a = GetParam();
    play();
    arrastrar(a.dx, a.n);
    EXPECT_NEAR(flotador().worldPosition().x, a.x, 1e-4f);
}

// 50 pixels at 0.02 give 1 unit, and 4 frames of 25 give 2. Ten frames of 100 would give 20 units,
// which the limit holds at 12.
INSTANTIATE_TEST_SUITE_P(Flotador, ArrastreTest,
                         ::testing::Values(Arrastre{50, 1, 1}, Arrastre{-50, 1, -1}, Arrastre{25, 4, 2},
                                           Arrastre{100, 10, 12}, Arrastre{-100, 10, -12}),
                         [](const auto& i) {
                             // Gives names such as "Right4x25", from the side, the frames and the
                             // pixels, which together differ in each row.
                             return std::string(i.param.dx < 0 ? "Left" : "Right") +
                                    std::to_string(i.param.n) + "x" +
                                    std::to_string(static_cast<int>(std::abs(i.param.dx)));
                         });

TEST_F(BallTest, TheFloatTurnsIntoTheSlideByTheBallsSpeed) {
    play();
    arrastrar(50, 1);
    // Speed 10 for a sixtieth of a second at a factor of 25: about 4.17 degrees for each frame in
    // which the finger moves.
    const float paso = 10.0f * static_cast<float>(kFrame) * 25.0f;
    EXPECT_NEAR(yaw(), paso, 1e-3f);
    // Two frames to the left undo the first turn and add one the other way: 1 - 2 = -1 step.
    arrastrar(-50, 2);
    EXPECT_NEAR(yaw(), -paso, 1e-3f);
}

// A long back-and-forth drag must leave the float's rotation a unit quaternion: a drifting one reads
// back as a changing scale, and the collider was rebuilt (its contacts dropped) every step.
TEST_F(BallTest, ALongDragKeepsTheFloatsScale) {
    play();
    // Makes 600 small turns. Each pair of drags ends 3 pixels, or 0.06 units, further right, so
    // the float stays below 8 units and never meets its limit of 12.
    for (int i = 0; i < 200; ++i) arrastrar(i % 2 == 0 ? 30.0f : -29.0f, 3);
    EXPECT_NEAR(glm::length(flotador().transform().rotation), 1.0f, 1e-6f);
    const glm::mat4 m = flotador().worldMatrix();
    // The length of the matrix's first column is the scale along x, the value that would wander if
    // the quaternion did.
    EXPECT_NEAR(glm::length(glm::vec3(m[0])), 1.0f, 1e-5f);
}

TEST_F(BallTest, TheFloatStaysOutsidePlay) {
    arrastrar(50, 3);
    EXPECT_FLOAT_EQ(flotador().worldPosition().x, 0.0f);
    play();
    menu().GameOver();
    // The first drag left the float at 0 as well, so a position of 0 here shows that a lost game
    // ignores the finger too.
    arrastrar(50, 3);
    EXPECT_FLOAT_EQ(flotador().worldPosition().x, 0.0f);
}

TEST_F(BallTest, TheDumpShowsTheSpeedAndTheLaunch) {
    nlohmann::json j = nlohmann::json::object();
    ball().aportarVolcado(j);
    EXPECT_EQ(j["velocidadBall"], 10.0f);
    EXPECT_EQ(j["movimientoBall"], false);
    lanzar();
    // Filled into the same object again, so the second call has to overwrite the old value.
    ball().aportarVolcado(j);
    EXPECT_EQ(j["movimientoBall"], true);
}

struct Rodar {
    float dx;
    float grados;
};

// Not based on BallTest, because its SetUp() loads a scene at once and the wheel has to be added
// to `construir` before that.
class RodarTest : public test::Juego3Fixture, public ::testing::WithParamInterface<Rodar> {};

TEST_P(RodarTest, TheRollingEffectTurnsAgainstTheSlideByTheBallsSpeed) {
    construir = [](rt::Scene& s) {
        construirBall(s);
        s.createObject("Rueda").addComponent<ControladorRotacionMovimiento>();
    };
    load();
    play();
    auto& rueda = obj("Rueda");
    // Moving the wheel by hand stands for one frame of sliding; the effect compares this place
    // with the one it stored before.
    rueda.setWorldPosition({GetParam().dx, 0, 0});
    frames(1);
    const glm::vec3 x = rueda.worldRotation() * glm::vec3(1, 0, 0);
    // For a move to the right the angle is -20 * 10 / 60, about -3.33 degrees, read from where the
    // x axis now points.
    EXPECT_NEAR(glm::degrees(std::atan2(x.y, x.x)), GetParam().grados, 1e-3f);
    // The stored place has to catch up within the frame, or a wheel standing still would go on
    // turning.
    EXPECT_EQ(get<ControladorRotacionMovimiento>().ultimaPosicion, rueda.worldPosition());
}

INSTANTIATE_TEST_SUITE_P(Rueda, RodarTest,
                         ::testing::Values(Rodar{1, -20.0f * 10.0f / 60.0f}, Rodar{-1, 20.0f * 10.0f / 60.0f},
                                           Rodar{0, 0}),
                         [](const auto& i) {
                             return std::string(i.param.dx > 0 ? "Right" : i.param.dx < 0 ? "Left" : "Still");
                         });

}  // namespace
