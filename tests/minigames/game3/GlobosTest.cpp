/*
 * Exercises the balloon spawner and its balloons in a small scene: how often a balloon comes out,
 * at which spot, how it grows, and how a contact sends it back to the pool for reuse. A test
 * changes `spots` or `bloqueos` first if it needs to, then calls arrancar(), which builds the
 * scene from them and starts play. From there hastaElSiguiente() steps frames until the spawner's
 * count rises. The contact tests call the balloon's handlers directly, while the last test lets a
 * launched ball hit one through the physics.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <limits>

#include "tests/minigames/game3/Juego3Fixture.hpp"

using namespace zibu;

namespace {

// Spots are offsets from the spawner, not world points: with the spawner at (0, 20, 0), A lies at
// (-4, 20, 0) in the world.
constexpr glm::vec3 kSpotA{-4, 0, 0};
constexpr glm::vec3 kSpotB{4, 0, 0};

// The ball on its float, and the balloon spawner with spots A and B (unless a test sets `spots`).
class GlobosTest : public test::Juego3Fixture {
  protected:
    std::vector<glm::vec3> spots{kSpotA, kSpotB};
    std::vector<glm::vec3> bloqueos;  // a box collider stands at each of these world points

    // `spots` and `bloqueos` are read while load() builds the scene, so a test has to set them
    // before this call; later changes have no effect on the running scene.
    void arrancar() {
        construir = [this](rt::Scene& s) {
            construirBall(s);
            construirGenerador(s, spots);
            for (const glm::vec3& p : bloqueos) {
                auto& o = s.createObject("Bloqueo");
                o.transform().position = p;
                o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = glm::vec3(0.4f)});
            }
        };
        load();
        play();
    }
    ControladorGeneradorGlobos& generador() { return get<ControladorGeneradorGlobos>(); }
    ControladorBall& ball() { return get<ControladorBall>(); }
    std::vector<rt::SceneObject*> globos() {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            // The template is also called "Globo" but is inactive, as are popped balloons, so the
            // active check leaves just those in play.
            if (o.name() == "Globo" && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
    // Runs until the next balloon comes out; the frames that took, or -1 past the limit.
    int hastaElSiguiente(int limite = 400) {
        // Only the count is compared, so a balloon popped during the wait would cancel out a new
        // one; tests pop before or after this call.
        const int antes = generador().NumGlobos();
        for (int f = 1; f <= limite; ++f) {
            frames(1);
            if (generador().NumGlobos() > antes) return f;
        }
        return -1;
    }
    bool enElPool(rt::SceneObject& g) {
        const auto& l = generador().ListaGlobos();
        return std::find(l.begin(), l.end(), &g) != l.end();
    }
    static bool en(const rt::SceneObject& g, const glm::vec3& spot) {
        return glm::length(g.worldPosition() - (kGenerador + spot)) < 1e-4f;
    }
};

// A ball speed and the seconds expected between two balloons at that speed: 20 / 25 gives 0.8.
struct Ritmo {
    float velocidad;
    float intervalo;
};

class RitmoTest : public GlobosTest, public ::testing::WithParamInterface<Ritmo> {};

TEST_P(RitmoTest, ABalloonComesEveryTwentyOverTheBallsSpeedSeconds) {
    const Ritmo& r = GetParam();
    arrancar();
    ball().velocidad = r.velocidad;
    // Each balloon is popped as it comes, so that no spot is ever taken.
    auto siguiente = [&] {
        const int n = hastaElSiguiente();
        for (auto* g : globos()) generador().Devolver(*g);
        return n;
    };
    // The first wait is not measured, because it does not start from a previous balloon; the three
    // after it do.
    ASSERT_GT(siguiente(), 0);
    // A balloon can only come out on a whole frame, so the measured wait may miss the exact
    // interval by up to one frame; the extra hundredth absorbs rounding.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(siguiente() * kFrame, r.intervalo, 1.01 * kFrame);
    EXPECT_FLOAT_EQ(generador().tiempoSpaw, r.intervalo);
}

INSTANTIATE_TEST_SUITE_P(Globos, RitmoTest,
                         ::testing::Values(Ritmo{10, 2.0f}, Ritmo{25, 0.8f}, Ritmo{50, 0.4f}),
                         [](const auto& i) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, hence the whole-number speed.
                             return "Speed" + std::to_string(static_cast<int>(i.param.velocidad));
                         });

// The base interval is scaled by 10 over the ball's speed, so 2 s stays 2 s at speed 10. Speed
// zero must give infinity, which no elapsed time reaches.
TEST(GlobosRules, TheIntervalFollowsTheBallAndIsEndlessForABallStandingStill) {
    ControladorBall b;
    b.velocidad = 10;
    EXPECT_FLOAT_EQ(ControladorGeneradorGlobos::Intervalo(2.0f, &b), 2.0f);
    b.velocidad = 0;
    EXPECT_EQ(ControladorGeneradorGlobos::Intervalo(2.0f, &b), std::numeric_limits<float>::infinity());
    // Without a ball the interval only keeps its floor.
    EXPECT_FLOAT_EQ(ControladorGeneradorGlobos::Intervalo(2.0f, nullptr), 2.0f);
    // 0.1 s is below the floor and is raised to 0.25 s.
    EXPECT_FLOAT_EQ(ControladorGeneradorGlobos::Intervalo(0.1f, nullptr), 0.25f);
}

TEST_F(GlobosTest, NoBalloonComesOnceTheBurstBallStandsStill) {
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    ball().velocidad = 0;
    EXPECT_EQ(hastaElSiguiente(600), -1);
}

TEST_F(GlobosTest, AtFifteenInPlayNoneIsAddedUntilOneIsPopped) {
    spots.clear();
    // Twenty spots from x = -20 to x = 18, two units apart: more than the limit of fifteen, so a
    // stop at fifteen comes from the limit and not from a lack of free spots.
    for (int i = 0; i < 20; ++i) spots.push_back({static_cast<float>(i) * 2.0f - 20.0f, 0, 0});
    arrancar();
    // The fastest rate used here, one balloon every 0.4 s, keeps fifteen waits short.
    ball().velocidad = 50;
    for (int i = 0; i < 15; ++i) ASSERT_GT(hastaElSiguiente(), 0);
    EXPECT_EQ(generador().NumGlobos(), 15);
    EXPECT_EQ(hastaElSiguiente(120), -1);
    auto* uno = globos().front();
    uno->getComponent<ControladorGlobos>()->onCollisionEnter(tocar(etiquetas::kPlayer));
    EXPECT_EQ(generador().NumGlobos(), 14);
    EXPECT_GT(hastaElSiguiente(60), 0);
    EXPECT_EQ(generador().copiasHechas(), 15u) << "the popped one came back";
    const auto pools = generador().estadoPools();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].nombre, "globos");
    EXPECT_EQ(pools[0].enJuego, 15);
    EXPECT_EQ(pools[0].limite, 15);
}

TEST_F(GlobosTest, ATakenSpotIsSkippedAndABalloonTakesItsOwnSpot) {
    // The box is 0.4 wide and centred 0.3 to the right of A, so it starts 0.1 away from the spot's
    // centre. The spot still counts as taken, which shows that the check covers an area around the
    // point.
    bloqueos = {kGenerador + kSpotA + glm::vec3(0.3f, 0, 0)};
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    ASSERT_EQ(globos().size(), 1u);
    EXPECT_TRUE(en(*globos().front(), kSpotB));
    EXPECT_EQ(hastaElSiguiente(600), -1) << "A is blocked, B holds the first balloon";
}

TEST_F(GlobosTest, WithEverySpotBlockedNoneComesThenTheFirstFreeFrameBringsOne) {
    spots = {kSpotA};
    bloqueos = {kGenerador + kSpotA};
    arrancar();
    EXPECT_EQ(hastaElSiguiente(300), -1);
    // A failed try does not reset the timer, so the spawner stays due and fills the spot on the
    // first frame after the blocker is switched off.
    EXPECT_GT(generador().tiempoUltimoSpaw, generador().tiempoSpaw) << "the time kept running";
    obj("Bloqueo").setActive(false);
    EXPECT_EQ(hastaElSiguiente(2), 1);
    EXPECT_TRUE(en(*globos().front(), kSpotA));
}

TEST_F(GlobosTest, ABalloonGrowsFromATenthToFullSizeOnTheThirtyFirstStep) {
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    auto& g = *globos().front();
    auto& c = *g.getComponent<ControladorGlobos>();
    // The first step ran at once, in the frame it came out; then one a frame.
    EXPECT_FLOAT_EQ(g.transform().scale.x, 0.1f + 0.9f * (0.01f / 0.3f));
    // With the step already made, 29 more frames bring the total to thirty.
    frames(29);
    EXPECT_LT(g.transform().scale.x, 1.0f) << "thirty steps leave it just short";
    EXPECT_TRUE(c.isInvoking("CambiarTamano"));
    frames(1);
    EXPECT_EQ(g.transform().scale, glm::vec3(1.0f));
    EXPECT_FALSE(c.isInvoking("CambiarTamano"));
    // Once full size is reached the repeating call is cancelled, so the elapsed time has to stand
    // still from here on.
    const float t = c.tiempoTranscurrido;
    frames(5);
    EXPECT_EQ(c.tiempoTranscurrido, t);
}

// Explains the thirty-first step: 0.01 has no exact float form, and thirty additions round to
// slightly less than 0.3. Comparing with exactly thirty steps elsewhere would therefore be wrong.
TEST(GlobosRules, TheThirtiethStepInSinglePrecisionIsJustBelowFull) {
    float t = 0.0f;
    for (int i = 0; i < 30; ++i) t += ControladorGlobos::kPasoCrecer;
    EXPECT_LT(t / ControladorGlobos::kTiempoCrecer, 1.0f);
    t += ControladorGlobos::kPasoCrecer;
    EXPECT_GE(t / ControladorGlobos::kTiempoCrecer, 1.0f);
}

TEST_F(GlobosTest, APoppedBalloonComesBackFromThePoolGrowingAgainWithAPastelColour) {
    spots = {kSpotA};
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    auto* g = globos().front();
    // Long enough to reach full size, so the small scale checked after the reuse can only come
    // from a fresh start of the growth.
    frames(40);
    g->getComponent<ControladorGlobos>()->onCollisionEnter(tocar(etiquetas::kPlayer));
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(enElPool(*g));
    ASSERT_GT(hastaElSiguiente(), 0);
    EXPECT_EQ(globos().front(), g);
    EXPECT_FALSE(enElPool(*g));
    EXPECT_EQ(g->parent(), &obj("GeneradorGlobos"));
    EXPECT_TRUE(en(*g, kSpotA));
    EXPECT_FLOAT_EQ(g->transform().scale.x, 0.1f + 0.9f * (0.01f / 0.3f));
    EXPECT_EQ(generador().copiasHechas(), 1u);
    const glm::vec4 c = g->child("Cuerpo")->getComponent<rt::MeshRenderer>()->material.color;
    // The colours are written as bytes and divided by 255 before comparing. Whichever of the five
    // was picked is accepted.
    const glm::vec4 pasteles[] = {{0xEC, 0xF1, 0x82, 255},
                                  {0xF1, 0x82, 0x9E, 255},
                                  {0xCA, 0x82, 0xF1, 255},
                                  {0x82, 0xA5, 0xF1, 255},
                                  {0x82, 0xF1, 0x91, 255}};
    EXPECT_TRUE(std::any_of(std::begin(pasteles), std::end(pasteles),
                            [&](const glm::vec4& p) { return glm::length(p / 255.0f - c) < 1e-5f; }));
}

// One contact: the other object's tag, whether it arrives as a trigger overlap or a solid
// collision, and whether the balloon must go back to the pool.
struct Contacto {
    const char* tag;
    bool trigger;
    bool vuelve;
};

class ContactoTest : public GlobosTest, public ::testing::WithParamInterface<Contacto> {};

TEST_P(ContactoTest, TheBallsHitAndTheCollectiblesOverlapPopABalloonWithoutAPointOfItsOwn) {
    const Contacto& k = GetParam();
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    auto* g = globos().front();
    auto& c = *g->getComponent<ControladorGlobos>();
    if (k.trigger)
        c.onTriggerEnter(tocar(k.tag));
    else
        c.onCollisionEnter(tocar(k.tag));
    EXPECT_EQ(!g->activeSelf(), k.vuelve);
    EXPECT_EQ(enElPool(*g), k.vuelve);
    EXPECT_EQ(generador().NumGlobos(), k.vuelve ? 0 : 1);
    // The balloon itself never scores here; in the launch test below the point arrives when the
    // real ball hits.
    EXPECT_EQ(menu().PuntajeLocal(), 0);
}

// Each popping tag is also tried with the other kind of contact, which must leave the balloon in
// play. The tag becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Globos, ContactoTest,
    ::testing::Values(Contacto{etiquetas::kPlayer, false, true}, Contacto{etiquetas::kZibucito, true, true},
                      Contacto{etiquetas::kZibucito, false, false}, Contacto{etiquetas::kPlayer, true, false},
                      Contacto{etiquetas::kObstaculoPlayer, false, false}),
    [](const auto& i) { return std::string(i.param.tag) + (i.param.trigger ? "Trigger" : "Collision"); });

// The second contact finds the balloon already returned and must change nothing: a second entry in
// the free list could hand the same balloon out twice, and a second decrement would spoil the
// count.
TEST_F(GlobosTest, ABalloonReachedByTheBallAndTheCollectibleInOneStepGoesBackOnce) {
    arrancar();
    ASSERT_GT(hastaElSiguiente(), 0);
    auto* g = globos().front();
    auto& c = *g->getComponent<ControladorGlobos>();
    c.onCollisionEnter(tocar(etiquetas::kPlayer));
    c.onTriggerEnter(tocar(etiquetas::kZibucito));
    EXPECT_EQ(generador().NumGlobos(), 0);
    EXPECT_EQ(generador().ListaGlobos().size(), 1u);
}

TEST_F(GlobosTest, TheLaunchedBallPopsABalloonForAPointAndASpeedUp) {
    // One spot right above the resting ball, on its launch line.
    spots = {glm::vec3(0, 4, 0) - kGenerador};
    arrancar();
    // Straight up instead of the fixture's slanted (3, 8, 0), which would carry the ball past the
    // balloon.
    ball().velocidadInicial = {0, 10, 0};
    ASSERT_GT(hastaElSiguiente(), 0);
    auto* g = globos().front();
    ball().Lanzamiento();
    // Stops at the pop, so the score and speed below reflect a single balloon: 10 + 2 = 12.
    for (int i = 0; i < 120 && g->activeSelf(); ++i) frames(1);
    EXPECT_FALSE(g->activeSelf());
    EXPECT_TRUE(enElPool(*g));
    EXPECT_EQ(menu().PuntajeLocal(), 1);
    EXPECT_FLOAT_EQ(ball().velocidad, 12.0f);
}

}  // namespace
