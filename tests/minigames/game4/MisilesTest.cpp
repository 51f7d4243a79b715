/*
 * Checks the missile base in a bare scene: how many missiles may fly for a score and a distance,
 * when the base turns and fires, and how a missile homes, explodes, goes back to the free list and
 * leaves again. arrancar() builds the scene, starts play and sets the score; a test then steps
 * game time with seconds() or hasta(), picks its missile with enVuelo() and fakes contacts by
 * calling onTriggerEnter() directly. NumMisiles(), ListaMisiles() and copiasHechas() show where
 * the missiles are: in the air, waiting, or newly copied. Two tests need no scene and check plain
 * functions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>
#include <ostream>

#include "minigames/game4/GirosJuego4.hpp"
#include "tests/minigames/game4/Juego4Fixture.hpp"

using namespace zibu;

namespace {

// The base at the origin in play, its target "Blanco" at `blanco` and the score at `puntaje`.
class MisilesTest : public test::Juego4Fixture {
  protected:
    glm::vec3 blanco{10, 0, 0};

    void arrancar(int puntaje) {
        // The builder runs inside load() and reads `blanco` then, so a test must set its target
        // before calling arrancar().
        construir = [this](rt::Scene& s) { construirBase(s, blanco); };
        load();
        play();
        menu().PuntajeLocal(puntaje);
    }
    ControladorBaseLanzamisiles& base() { return get<ControladorBaseLanzamisiles>(); }
    std::vector<rt::SceneObject*> enVuelo() {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            // The hidden template is also called "Misil", and so is a missile waiting in the free
            // list; the active check leaves both out.
            if (o.name() == "Misil" && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
    // Game seconds until the next launch, or -1 past the limit.
    double hastaElLanzamiento(double limite = 3.0) {
        // A launch raises the count in the air, and one from the free list also lowers this sum:
        // with one copy made and waiting it is 1 + 1 = 2, and 1 once that missile has left.
        const std::size_t antes = base().copiasHechas() + base().ListaMisiles().size();
        const int enAire = base().NumMisiles();
        return hasta(
            [&] {
                return base().NumMisiles() > enAire ||
                       base().copiasHechas() + base().ListaMisiles().size() < antes;
            },
            limite);
    }
    static ControladorMisilEnemigo& de(rt::SceneObject* m) {
        return *m->getComponent<ControladorMisilEnemigo>();
    }
    glm::vec3 adelante(const rt::SceneObject& o) const { return o.worldRotation() * glm::vec3(0, 0, 1); }
};

struct Limite {
    int actual;
    int puntaje;
    float distancia;
    int esperado;
};

TEST(MisilesRules, TheLiveLimitFollowsTheScoreAndIsZeroFiftyUnitsAway) {
    const ControladorMenuJuego::Niveles n{5, 10, 20, 30, 40, 50};
    // Below N2 the current limit stays, so 3 at score 0 is still 3. The scores 20, 30, 40 and 50
    // give 1, 2, 3 and 4, and 999 gives no more than 4. From 50 units on the limit is 0 whatever
    // the score, while 49.999 still allows one.
    const Limite casos[] = {
        {1, 19, 10, 1},      {3, 0, 10, 3},  {3, 0, 50, 0},  {0, 20, 10, 1},  {0, 29, 10, 1},
        {0, 30, 10, 2},      {0, 40, 10, 3}, {0, 50, 10, 4}, {0, 999, 10, 4}, {0, 20, 49, 1},
        {0, 20, 49.999f, 1}, {1, 20, 50, 0}, {4, 50, 50, 0}, {4, 50, 120, 0},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ControladorBaseLanzamisiles::LimiteMisiles(c.actual, c.puntaje, n, c.distancia), c.esperado)
            << "score " << c.puntaje << " at " << c.distancia;
}

struct Ataque {
    const char* nombre;
    int puntaje;
    float distancia;
    bool ataca;
    int misiles;  // in the air after 9 s, none ever taken back
};
void PrintTo(const Ataque& c, std::ostream* os) {
    *os << c.nombre;
}

class AtaqueTest : public MisilesTest, public ::testing::WithParamInterface<Ataque> {};

TEST_P(AtaqueTest, TheBaseTurnsAndFiresOnlyFromN2AndWithinFiftyUnits) {
    const Ataque& a = GetParam();
    blanco = {a.distancia, 0, 0};
    arrancar(a.puntaje);
    int mayor = 0;
    // The predicate never holds, so this plays the full nine seconds and samples the count on
    // every frame.
    hasta(
        [&] {
            mayor = std::max(mayor, base().NumMisiles());
            return false;
        },
        9.0);
    EXPECT_EQ(base().ModoAtaque(), a.ataca);
    EXPECT_EQ(base().NumMisiles(), a.misiles);
    EXPECT_EQ(mayor, a.misiles) << "never more than the limit";
    // As many copies as missiles in the air means that each launch made a new one and none came
    // back.
    EXPECT_EQ(base().copiasHechas(), static_cast<std::size_t>(a.misiles));
    // The target lies on +X and the base starts out facing +Z, so only a real turn brings this to
    // 1.
    const float mira = glm::dot(adelante(obj("Base")), glm::vec3(1, 0, 0));
    if (a.ataca)
        EXPECT_NEAR(mira, 1.0f, 1e-4f) << "turned towards the rover";
    else
        EXPECT_EQ(obj("Base").transform().rotation, glm::quat(1, 0, 0, 0));
    const auto pools = base().estadoPools();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].nombre, "misiles");
    nlohmann::json j;
    base().aportarVolcado(j);
    EXPECT_EQ(j["misilesEnVuelo"], a.misiles);
    EXPECT_EQ(j["maxMisiles"], base().maxMisiles);
}

// "N2At50" attacks with no missiles: the score alone sets attack mode and turns the base, while
// the distance only holds back the launches.
INSTANTIATE_TEST_SUITE_P(Misiles, AtaqueTest,
                         ::testing::Values(Ataque{"BelowN2", 19, 10, false, 0},
                                           Ataque{"N2At49", 20, 49, true, 1},
                                           Ataque{"N2At50", 20, 50, true, 0}, Ataque{"N3", 30, 20, true, 2},
                                           Ataque{"N4", 40, 20, true, 3}, Ataque{"N5", 60, 20, true, 4}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(MisilesTest, AMissileInFlightKeepsHomingOnceTheRoverIsFiftyUnitsAway) {
    blanco = {20, 0, 0};
    arrancar(30);  // a limit of 2 within range
    ASSERT_GT(hastaElLanzamiento(), 0.0);
    auto* m = enVuelo().front();
    // Exactly 50 units from the base, where the limit drops to 0. The target also moves from +X to
    // -Z, so the missile has to come round to face it.
    obj("Blanco").transform().position = {0, 0, -50};
    seconds(5);
    EXPECT_EQ(base().maxMisiles, 0);
    EXPECT_EQ(base().copiasHechas(), 1u) << "no second launch";
    EXPECT_TRUE(de(m).modoAtaque);
    const glm::vec3 hacia = glm::normalize(obj("Blanco").worldPosition() - m->worldPosition());
    EXPECT_GT(glm::dot(adelante(*m), hacia), 0.95f);
}

TEST_F(MisilesTest, TheLaunchTimerCountsOnAtTheLimitSoAMissileLeavesAtOnceWhenOneComesBack) {
    arrancar(20);
    ASSERT_GT(hastaElLanzamiento(), 0.0);
    auto* m = enVuelo().front();
    // The score allows one missile and it is in the air, so the timer runs on to 3 seconds without
    // a launch.
    seconds(3);
    EXPECT_NEAR(base().tiempoUltimoSpaw, 3.0f, 0.05f);
    // A hit on the rover takes the missile back within the call, with no explosion to wait for.
    de(m).onTriggerEnter(tocar(etiquetas::kPlayer));
    EXPECT_EQ(base().NumMisiles(), 0);
    frames(1);
    EXPECT_EQ(base().NumMisiles(), 1);
    EXPECT_EQ(enVuelo().front(), m) << "the same missile, from the free list";
    EXPECT_EQ(base().copiasHechas(), 1u);
    EXPECT_TRUE(base().ListaMisiles().empty());
    // The launch sets the timer back to zero, so it can hold no more than about one frame.
    EXPECT_LT(base().tiempoUltimoSpaw, 0.02f);
}

// A hit on the rover returns the missile with its collider on. A hit on a limit switches the
// collider off for the explosion, and it is still off at the next launch.
struct Reuso {
    const char* tag;
    bool colisionadorAlVolver;
};

class ReusoTest : public MisilesTest, public ::testing::WithParamInterface<Reuso> {};

TEST_P(ReusoTest, AMissileComesBackWithTheColliderItLeftWithAndHasItOnASecondIntoItsFlight) {
    const Reuso& r = GetParam();
    arrancar(20);
    ASSERT_GT(hastaElLanzamiento(), 0.0);
    auto* m = enVuelo().front();
    auto& c = de(m);
    // Homing starts one second into the flight, so 1.1 seconds is just past it.
    seconds(1.1);
    ASSERT_TRUE(c.modoAtaque);
    c.onTriggerEnter(tocar(r.tag));
    EXPECT_FALSE(c.modoAtaque);
    if (!r.colisionadorAlVolver) {
        // The explosion on the spot, harmless, for one second.
        const glm::vec3 aqui = m->worldPosition();
        EXPECT_TRUE(c.misilDesactivado);
        EXPECT_FALSE(c.colisionador->enabled());
        EXPECT_FALSE(obj("Cuerpo").activeInHierarchy());
        EXPECT_TRUE(m->child("ExplosionMisil")->activeInHierarchy());
        // Still exploding after 0.9 seconds, and gone within the next 0.2, which brackets the one
        // second of the explosion.
        seconds(0.9);
        EXPECT_EQ(m->worldPosition(), aqui);
        EXPECT_EQ(base().NumMisiles(), 1);
        ASSERT_GT(hasta([&] { return !m->activeSelf(); }, 0.2), 0.0);
    }
    EXPECT_FALSE(m->activeSelf());
    EXPECT_EQ(base().NumMisiles(), 0);
    ASSERT_EQ(base().ListaMisiles().size(), 1u);
    ASSERT_GE(hastaElLanzamiento(), 0.0);
    ASSERT_EQ(enVuelo().front(), m);
    EXPECT_EQ(c.colisionador->enabled(), r.colisionadorAlVolver);
    EXPECT_FALSE(c.modoAtaque);
    EXPECT_FALSE(c.misilDesactivado);
    EXPECT_TRUE(m->child("Cuerpo")->activeSelf());
    EXPECT_FALSE(m->child("ExplosionMisil")->activeSelf());
    const double t = hasta([&] { return c.modoAtaque; }, 1.5);
    // A frame and a half of tolerance, as the change can only be seen between whole frames.
    EXPECT_NEAR(t, 1.0, 1.5 * kFrame);
    EXPECT_TRUE(c.colisionador->enabled());
}

// The tags double as test names, so they must keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Misiles, ReusoTest,
                         ::testing::Values(Reuso{etiquetas::kLimitePlayer, false},
                                           Reuso{etiquetas::kPlayer, true}),
                         [](const auto& i) { return std::string(i.param.tag); });

struct Doble {
    const char* nombre;
    const char* primero;
    const char* segundo;
    double tras;  // game seconds of flight before the contacts
};
void PrintTo(const Doble& c, std::ostream* os) {
    *os << c.nombre;
}

class DobleTest : public MisilesTest, public ::testing::WithParamInterface<Doble> {};

TEST_P(DobleTest, AMissileGoesBackOncePerFlightAndItsNextFlightIsWhole) {
    const Doble& d = GetParam();
    arrancar(20);
    ASSERT_GT(hastaElLanzamiento(), 0.0);
    auto* m = enVuelo().front();
    auto& c = de(m);
    seconds(d.tras);
    // Both contacts arrive with no frame between them, so the second meets whatever state the
    // first left behind.
    c.onTriggerEnter(tocar(d.primero));
    c.onTriggerEnter(tocar(d.segundo));
    // The lowest count seen from here on: a missile taken back twice in one flight would push it
    // from 0 to -1.
    int menor = base().NumMisiles();
    auto vigilar = [&](bool activo) {
        return hasta(
            [&] {
                menor = std::min(menor, base().NumMisiles());
                return m->activeSelf() == activo;
            },
            3.0);
    };
    ASSERT_GE(vigilar(false), 0.0) << "taken back";
    // Must be above zero, because the missile was inactive a moment ago and needs at least one
    // frame to leave again.
    const double vuelta = vigilar(true);
    ASSERT_GT(vuelta, 0.0) << "relaunched";
    EXPECT_GE(menor, 0);
    EXPECT_TRUE(base().ListaMisiles().empty());
    // Nothing left over from the last flight takes it back, switches it on or sets it homing early.
    EXPECT_FALSE(c.modoAtaque);
    // Short of the new flight's own first second, so homing seen by now could only come from a
    // timer of the last flight.
    seconds(0.9);
    EXPECT_TRUE(m->activeSelf());
    EXPECT_EQ(base().NumMisiles(), 1);
    EXPECT_FALSE(c.modoAtaque);
    EXPECT_EQ(base().copiasHechas(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Misiles, DobleTest,
    ::testing::Values(Doble{"RoverThenLimit", etiquetas::kPlayer, etiquetas::kLimitePlayer, 1.2},
                      Doble{"LimitThenRover", etiquetas::kLimitePlayer, etiquetas::kPlayer, 1.2},
                      Doble{"RoverTwiceEarly", etiquetas::kPlayer, etiquetas::kPlayer, 0.4},
                      Doble{"LimitEarly", etiquetas::kLimitePlayer, etiquetas::kLimitePlayer, 0.4}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(MisilesTest, AnEarlyLimitHitKeepsTheWreckHarmless) {
    arrancar(20);
    ASSERT_GT(hastaElLanzamiento(), 0.0);
    auto& c = de(enVuelo().front());
    seconds(0.4);
    c.onTriggerEnter(tocar(etiquetas::kLimitePlayer));
    // The flight is 0.4 + 0.8 = 1.2 seconds old, past the point where homing and the collider
    // would come on, while the explosion lasts until 1.4.
    seconds(0.8);  // past the end of its first second, still exploding
    EXPECT_TRUE(c.misilDesactivado);
    EXPECT_FALSE(c.colisionador->enabled());
    EXPECT_FALSE(c.modoAtaque);
}

TEST_F(MisilesTest, TheCannonTiltsUpFortyFiveDegreesInAttackModeKeepingItsTurn) {
    arrancar(0);
    auto& canon = obj("Canon");
    canon.transform().rotation = juego4::euler({0, 30, 0});
    seconds(1);
    // Compared exactly: below N2 the cannon must not be touched at all, not even rewritten with
    // rounding.
    EXPECT_EQ(canon.transform().rotation, juego4::euler({0, 30, 0})) << "idle below N2";
    menu().PuntajeLocal(20);
    seconds(1);
    const glm::vec3 a = juego4::angulos(canon.transform().rotation);
    EXPECT_NEAR(a.x, -45.0f, 0.01f);
    EXPECT_NEAR(a.y, 30.0f, 0.01f);
    EXPECT_NEAR(a.z, 0.0f, 0.01f);
    const glm::vec3 boca = adelante(canon);
    // A negative angle about X lifts the forward axis; at 45 degrees its height is about 0.707,
    // just over the bound.
    EXPECT_GT(boca.y, 0.7f) << "pointing upwards";
}

TEST(MisilesRules, EulerAnglesComeBackFromTheirRotation) {
    const glm::vec3 casos[] = {{-45, 30, 0}, {20, -120, 15}, {0, 179, -60}, {89, 0, 0}, {-10, 0, 170}};
    for (const auto& g : casos) {
        const glm::quat q = juego4::euler(g);
        const glm::quat de = juego4::euler(juego4::angulos(q));
        // Compares rotations and not angles, since different angles can describe the same
        // rotation. The absolute value is needed because q and -q are the same rotation too.
        EXPECT_NEAR(std::abs(glm::dot(q, de)), 1.0f, 1e-5f) << g.x << "," << g.y << "," << g.z;
    }
}

}  // namespace
