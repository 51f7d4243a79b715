/*
 * Drives the asteroid spawner one frame at a time and checks its pace, its pool of fifteen
 * carriers and what becomes of a rock at each kind of contact. A carrier turns about its own axis
 * with its rock, pieces and effect as children; a contact on the rock stops the carrier, which
 * then goes back to the spawner's list after a wait. Most tests hand a tagged contact straight to
 * onTriggerEnter, so the outcome does not depend on aim; one group lets the physics engine deliver
 * the contacts instead. The last group covers the carrier of the collectible, which follows the
 * flag of its own spawner.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "minigames/common/ControladorGeneradorZiridezod.hpp"
#include "minigames/game2/Giros.hpp"
#include "minigames/game2/MovimientoZiridezod.hpp"
#include "tests/minigames/game2/Juego2Fixture.hpp"

using namespace zibu;

namespace {

// The asteroid spawner and its hidden carrier template, in play.
class AsteroidesTest : public test::Juego2Fixture {
  protected:
    void SetUp() override {
        // The builder is stored before load() and stays in place, so a test may make a new engine
        // and load the same scene again without play().
        construir = [](rt::Scene& s) { construirGenerador(s); };
        load();
        play();
    }
    GeneradorAsteroides& generador() { return get<GeneradorAsteroides>(); }
    std::vector<rt::SceneObject*> portadores() { return activos("SpinAsteroide"); }
    static MovimientoAsteroide& mov(rt::SceneObject& p) { return *p.getComponent<MovimientoAsteroide>(); }
    // Goes through the carrier's own link instead of a search by name, since each copy holds a
    // rock of its own. Tests also call it after the rock has been hidden.
    static ControladorAsteroide& roca(rt::SceneObject& p) {
        return *mov(p).asteroide->getComponent<ControladorAsteroide>();
    }
    glm::vec4 color(rt::SceneObject& p) { return roca(p).renderer()->material.color; }
    // Runs until the next carrier comes out; the frames that took, or -1 past the limit.
    int hastaElSiguiente(int limite = 200) {
        // The count is of carriers in play and drops when one returns, so a return in the same
        // stretch would mask a new arrival. Use this only while nothing is on its way back.
        const int antes = generador().NumAsteroides();
        for (int f = 1; f <= limite; ++f) {
            frames(1);
            if (generador().NumAsteroides() > antes) return f;
        }
        return -1;
    }
    // The first carrier, out with its hit points set, and the spawner stopped so no other comes.
    rt::SceneObject& unPortador() {
        // A fatal ASSERT_ needs a function that returns void, so a helper returning a reference
        // has to make do with EXPECT_.
        EXPECT_GT(hastaElSiguiente(), 0);
        generador().setEnabled(false);
        // Seven frames are about 0.117 s. The hit points are read only after this wait, here and
        // again when a carrier is reused.
        frames(7);
        return *portadores().front();
    }
    // Compares addresses, so it is true only when this very carrier lies in the spawner's list,
    // not merely one like it.
    bool enElPool(rt::SceneObject& p) {
        const auto& l = generador().ListaAsteroides();
        return std::find(l.begin(), l.end(), &p) != l.end();
    }
};

// A score and the seconds expected between two carriers at that score.
struct Ritmo {
    int puntaje;
    float intervalo;
};

class RitmoTest : public AsteroidesTest, public ::testing::WithParamInterface<Ritmo> {};

TEST_P(RitmoTest, TheIntervalShrinksWithTheScoreToHalfASecondFromAHundredOn) {
    const Ritmo& r = GetParam();
    // Each point takes 0.01 s off 1.5 s: 50 gives 1.0 and 100 gives 0.5. Past 100 a single call
    // can pass below half a second before the next one lifts it back, so those scores are judged
    // only by the running spawner.
    if (r.puntaje <= 100) {
        EXPECT_FLOAT_EQ(GeneradorAsteroides::Intervalo(1.5f, r.puntaje), r.intervalo);
    }
    menu().puntajeLocal = r.puntaje;
    ASSERT_GT(hastaElSiguiente(), 0);
    // The first arrival only starts the measure. Counting from it to the second gives one whole
    // interval, whatever time had gathered before the score was set.
    const int gap = hastaElSiguiente();
    // A carrier can only come out on a frame, so the gap may be off by one frame; the extra
    // hundredth absorbs rounding. For 0.5 s that is 30 frames, give or take one.
    EXPECT_NEAR(gap * kFrame, r.intervalo, 1.01 * kFrame);
    EXPECT_FLOAT_EQ(generador().tiempoSpaw, r.intervalo);
}

// The row for 150 expects the same half second as the row for 100, which shows that the shrinking
// stops there.
INSTANTIATE_TEST_SUITE_P(Asteroides, RitmoTest,
                         ::testing::Values(Ritmo{0, 1.5f}, Ritmo{50, 1.0f}, Ritmo{100, 0.5f},
                                           Ritmo{150, 0.5f}),
                         [](const auto& i) { return "Score" + std::to_string(i.param.puntaje); });

// The first argument is the interval now in force, so the result depends on the past as well as
// the score. At exactly 0.5 it is kept even for score 0, where the formula alone would give 1.5;
// 0.49 is raised to 0.5; and 1.0 at score 101 gives 1.5 - 1.01 = 0.49.
TEST(AsteroidesRules, OnceAtHalfASecondTheIntervalStaysThereWhateverTheScore) {
    EXPECT_FLOAT_EQ(GeneradorAsteroides::Intervalo(0.5f, 0), 0.5f);
    EXPECT_FLOAT_EQ(GeneradorAsteroides::Intervalo(0.49f, 10), 0.5f);
    EXPECT_FLOAT_EQ(GeneradorAsteroides::Intervalo(1.0f, 101), 0.49f);  // for one frame, then held
}

TEST_F(AsteroidesTest, NothingComesWhileTheClockStands) {
    // A new engine replaces the one SetUp had already put in play, and play() is left out this
    // time. Five seconds would hold three intervals of 1.5 s if the spawner ran.
    makeEngine();
    load();
    seconds(5.0);
    EXPECT_EQ(generador().NumAsteroides(), 0);
}

TEST_F(AsteroidesTest, FifteenCarriersAtMostAndAReturnedOneComesBackFromThePool) {
    menu().puntajeLocal = 150;
    // At score 150 a carrier comes every half second, so fifteen need about 7.5 s. The two seconds
    // that follow would hold four more if the limit did not stop them.
    seconds(9.0);
    EXPECT_EQ(generador().NumAsteroides(), 15);
    EXPECT_EQ(generador().copiasHechas(), 15u);
    seconds(2.0);
    EXPECT_EQ(generador().NumAsteroides(), 15);
    EXPECT_EQ(generador().copiasHechas(), 15u);

    std::set<float> carriles, tamanos;
    // The y axis after the starting tilt. A spin about the carrier's own y leaves this axis where
    // it was, so every carrier can be compared with it however long it has been turning.
    const glm::vec3 eje = giros::euler({9.741f, 76.804f, -2.272f}) * glm::vec3(0, 1, 0);
    for (auto* p : portadores()) {
        MovimientoAsteroide& m = mov(*p);
        // Each copy's links are its own.
        ASSERT_NE(m.asteroide, nullptr);
        EXPECT_EQ(m.asteroide->parent(), p);
        EXPECT_EQ(m.explosionAsteroides->parent(), p);
        EXPECT_EQ(m.pExplosion->parent(), p);
        EXPECT_EQ(roca(*p).movimientoAsteroide, &m);
        EXPECT_EQ(m.generadorAsteroides, &generador());
        // The draws: a lane, a size for the rock, its pieces and its effect, hit points to match.
        const glm::vec3 pos = m.asteroide->transform().position;
        carriles.insert(pos.x);
        EXPECT_EQ(pos.y, 0.5f);
        EXPECT_EQ(pos.z, 10.0f);
        EXPECT_EQ(m.explosionAsteroides->transform().position, pos);
        const float s = m.asteroide->transform().scale.x;
        tamanos.insert(s);
        EXPECT_EQ(m.explosionAsteroides->transform().scale, glm::vec3(s));
        EXPECT_EQ(m.pExplosion->transform().scale, glm::vec3(s));
        // The hit points are the size as a whole number: a rock of size 3 takes three shots.
        EXPECT_EQ(roca(*p).vidaAsteroide, static_cast<int>(s));
        EXPECT_FALSE(m.explosionAsteroides->activeSelf());
        // The spin is about the carrier's own y axis, which keeps the starting tilt.
        EXPECT_GT(glm::dot(p->worldRotation() * glm::vec3(0, 1, 0), eje), 0.99999f);
    }
    // Lanes and sizes are picked from fixed values rather than worked out, so they are compared
    // exactly.
    for (float x : carriles) EXPECT_TRUE(x == -4.0f || x == 0.0f || x == 4.0f) << x;
    for (float s : tamanos) EXPECT_TRUE(s >= 1.0f && s <= 4.0f && s == std::floor(s)) << s;
    // Fifteen draws landing on one lane or one size would mean that the draw is stuck.
    EXPECT_GT(carriles.size(), 1u);
    EXPECT_GT(tamanos.size(), 1u);

    rt::SceneObject& vuelve = *portadores().front();
    // The limit sends the carrier back after 1 s, so the 1.1 s that follow cover the return and
    // the next spawn. With all fifteen copies made, only a returned carrier can go out.
    roca(vuelve).onTriggerEnter(tocar(etiquetas::kLimiteObstaculos));
    seconds(1.1);
    // Back and out again at once: the spawn was long due.
    EXPECT_TRUE(vuelve.activeSelf());
    EXPECT_EQ(vuelve.parent(), &generador().gameObject());
    EXPECT_EQ(generador().NumAsteroides(), 15);
    EXPECT_EQ(generador().copiasHechas(), 15u);
    EXPECT_TRUE(mov(vuelve).asteroide->activeSelf());
    // The contact had set the speed to 0, so reuse has to restore it along with the rock's
    // visibility.
    EXPECT_EQ(mov(vuelve).velActual, 5.0f);
    frames(7);
    // Reuse may draw another size, so the hit points must be worked out again and not carried over
    // from the last trip.
    EXPECT_EQ(roca(vuelve).vidaAsteroide, static_cast<int>(mov(vuelve).asteroide->transform().scale.x));
    const auto estado = generador().estadoPools();
    ASSERT_EQ(estado.size(), 1u);
    EXPECT_EQ(estado[0].nombre, "asteroides");
    EXPECT_EQ(estado[0].limite, 15);
    EXPECT_EQ(estado[0].copias, 15u);
}

TEST_F(AsteroidesTest, ACarrierSpinsAboutItsOwnVerticalAtFiveDegreesASecond) {
    rt::SceneObject& p = unPortador();
    const glm::quat antes = p.transform().rotation;
    frames(60);
    // With the inverse of the old rotation on the left, the turn is expressed in the carrier's own
    // axes. Sixty frames are one second, so its angle is the speed in degrees a second.
    const glm::quat giro = glm::inverse(antes) * p.transform().rotation;
    EXPECT_NEAR(glm::degrees(glm::angle(giro)), 5.0f, 1e-2f);
    EXPECT_GT((giro * glm::vec3(1, 0, 0)).z, 0.0f);  // negative about y: +x turns toward +z
}

class VidaTest : public AsteroidesTest, public ::testing::WithParamInterface<int> {};

TEST_P(VidaTest, ARockTakesAsManyShotsAsItsSizeFlashingWhiteForEachButTheLast) {
    const int s = GetParam();
    rt::SceneObject& p = unPortador();
    ControladorAsteroide& r = roca(p);
    // The size drawn at the spawn is random, so it is overwritten and the hit points are worked
    // out again from it. For size 3 the loop leaves 2 and then 1, and the third shot ends the
    // rock; for size 1 the loop does not run.
    mov(p).asteroide->transform().scale = glm::vec3(static_cast<float>(s));
    r.CambiarVidaAsteroide();
    ASSERT_EQ(r.vidaAsteroide, s);
    for (int golpe = 1; golpe < s; ++golpe) {
        r.onTriggerEnter(tocar(etiquetas::kAtaquePlayer));
        EXPECT_EQ(r.vidaAsteroide, s - golpe);
        EXPECT_EQ(color(p), kBlanco);
        // Five frames are 0.083 s, still inside the flash; two more make 0.117 s, just past its
        // end.
        frames(5);
        EXPECT_EQ(color(p), kBlanco);
        frames(2);  // 0.1 s of game time
        EXPECT_EQ(color(p), kRojo);
        EXPECT_TRUE(mov(p).asteroide->activeSelf());
    }
    EXPECT_EQ(menu().PuntajeLocal(), 0);
    r.onTriggerEnter(tocar(etiquetas::kAtaquePlayer));
    EXPECT_EQ(menu().PuntajeLocal(), 1);
    // The last hit starts no flash, so the rock is hidden in its own colour.
    EXPECT_EQ(color(p), kRojo);
    EXPECT_FALSE(mov(p).asteroide->activeSelf());
    EXPECT_TRUE(mov(p).explosionAsteroides->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Asteroides, VidaTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& i) { return "Size" + std::to_string(i.param); });

// One way for a rock to end: the tag it meets, whether its pieces show, the points given and the
// wait before its carrier is pooled.
struct Salida {
    const char* etiqueta;
    bool piezas;
    int puntos;
    double espera;  // seconds until the carrier is back in the pool
};

class SalidaTest : public AsteroidesTest, public ::testing::WithParamInterface<Salida> {};

TEST_P(SalidaTest, ARockBurstsOrLeavesQuietlyAndItsCarrierIsBackInThePoolOnTime) {
    const Salida& c = GetParam();
    rt::SceneObject& p = unPortador();
    // Size 1 lets a single shot finish the rock. A larger one would only flash in the row for the
    // player's shot.
    mov(p).asteroide->transform().scale = glm::vec3(1.0f);
    roca(p).CambiarVidaAsteroide();
    const int enJuego = generador().NumAsteroides();
    roca(p).onTriggerEnter(tocar(c.etiqueta));
    EXPECT_FALSE(mov(p).asteroide->activeSelf());
    EXPECT_EQ(mov(p).explosionAsteroides->activeSelf(), c.piezas);
    EXPECT_EQ(mov(p).velActual, 0.0f);
    EXPECT_EQ(menu().PuntajeLocal(), c.puntos);
    if (c.piezas) {
        for (auto& pieza : mov(p).explosionAsteroides->children()) {
            EXPECT_EQ(pieza->transform().position, glm::vec3(0.0f));
            const glm::vec3 v = pieza->getComponent<rt::Rigidbody>()->velocity();
            // The bound holds for each axis, so a piece may fly at up to 5 times the root of 3,
            // about 8.7 units a second.
            for (int e = 0; e < 3; ++e) EXPECT_LE(std::fabs(v[e]), 5.0f);
            EXPECT_GT(glm::length(v), 0.0f);
        }
    }
    // A rock already taken away counts no later contact: no second point, no other wait.
    roca(p).onTriggerEnter(tocar(etiquetas::kAtaquePlayer));
    roca(p).onTriggerEnter(tocar(etiquetas::kLimiteObstaculos));
    EXPECT_EQ(menu().PuntajeLocal(), c.puntos);

    const glm::quat quieto = p.transform().rotation;
    // Checks just before and just after the due moment bracket the wait: for 2.0 s the carrier is
    // still out at 1.9 and pooled at 2.1.
    seconds(c.espera - 0.1);
    EXPECT_EQ(p.transform().rotation, quieto);  // stopped
    EXPECT_TRUE(p.activeSelf());
    EXPECT_FALSE(enElPool(p));
    seconds(0.2);
    EXPECT_FALSE(p.activeSelf());
    EXPECT_TRUE(enElPool(p));
    EXPECT_EQ(generador().NumAsteroides(), enJuego - 1);
    // Longer than either wait, so a second return still pending would show up as a list of two or
    // a count one too low.
    seconds(3.0);  // nothing returns it twice
    EXPECT_EQ(generador().ListaAsteroides().size(), 1u);
    EXPECT_EQ(generador().NumAsteroides(), enJuego - 1);
}

// A quiet end takes 1 s, and one with pieces 2 s. The tags also serve as test names, which
// googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Asteroides, SalidaTest,
                         ::testing::Values(Salida{etiquetas::kLimiteObstaculos, false, 0, 1.0},
                                           Salida{etiquetas::kZibucito, false, 0, 1.0},
                                           Salida{etiquetas::kObstaculoPlayer, true, 0, 2.0},
                                           Salida{etiquetas::kPlayer, true, 0, 2.0},
                                           Salida{etiquetas::kAtaquePlayer, true, 1, 2.0}),
                         [](const auto& i) { return std::string(i.param.etiqueta); });

TEST_F(AsteroidesTest, OtherTagsLeaveTheRockAlone) {
    rt::SceneObject& p = unPortador();
    const int vida = roca(p).vidaAsteroide;
    for (const char* t : {etiquetas::kPuntaje, etiquetas::kLimitePlayer, etiquetas::kHabilidadPlayer})
        roca(p).onTriggerEnter(tocar(t));
    EXPECT_TRUE(mov(p).asteroide->activeSelf());
    EXPECT_EQ(roca(p).vidaAsteroide, vida);
    // The speed is still 5, so an ignored contact does not halt the carrier either.
    EXPECT_EQ(mov(p).velActual, 5.0f);
}

TEST_F(AsteroidesTest, AfterTheLossARockShotToPiecesGivesNoPoint) {
    rt::SceneObject& p = unPortador();
    mov(p).asteroide->transform().scale = glm::vec3(1.0f);
    roca(p).CambiarVidaAsteroide();
    // The loss comes before the final shot. The rock must still go; only the point is withheld.
    menu().GameOver();
    roca(p).onTriggerEnter(tocar(etiquetas::kAtaquePlayer));
    EXPECT_FALSE(mov(p).asteroide->activeSelf());
    EXPECT_EQ(menu().PuntajeLocal(), 0);
}

// A shot of the ship flying into a rock through the physics engine: one hit each, a point at the last.
class FisicaTest : public test::Juego2Fixture {
  protected:
    void SetUp() override {
        construir = [](rt::Scene& s) {
            auto& nave = construirNave(s);
            rt::BoxColliderDef caja;
            caja.size = glm::vec3(0.2f);
            // The trigger box goes on the template before any shot is fired, so the copies bring
            // it with them.
            nave.plantillaBalas->addComponent<rt::BoxCollider>(caja).setTrigger(true);
            // This rock has no carrier to turn it, so it stays put and the shots do all the
            // moving.
            auto& roca = s.createObject("Asteroide");
            roca.setTag(etiquetas::kObstaculoPlayer);
            roca.transform().position = {-1.4f, -0.16f, 8.0f};
            roca.transform().scale =
                glm::vec3(2.0f);  // two hit points; it covers the left muzzle's line only
            roca.addComponent<rt::BoxCollider>().setTrigger(true);
            roca.addComponent<ControladorAsteroide>();
        };
        load();
        play();
    }
};

TEST_F(FisicaTest, ShotsFlyIntoARockThroughTheTriggers) {
    auto& nave = get<ControladorPlayerJuego2>();
    input().pushPointerButton(rt::PointerButton::Primary, true);
    int f = 0;
    // The button is held until the second volley is heard, then released so that no third one
    // follows. The cap ends the loop if the ship does not fire.
    for (; f < 120 && nave.canalAudio->playCount() < 2; ++f) frames(1);  // two volleys
    input().pushPointerButton(rt::PointerButton::Primary, false);
    // Tops the run up to 108 frames in all, 1.8 s, whatever frame the second volley fell on.
    frames(108 - f);
    EXPECT_EQ(menu().PuntajeLocal(), 1);
    EXPECT_FALSE(obj("Asteroide").activeSelf());
    // The first left shot came back at the rock in time to be the second volley's left shot, and came
    // back again; the right ones fly on until their time-out.
    EXPECT_EQ(nave.copiasHechas(), 3u);
    ASSERT_EQ(nave.ListaBalas().size(), 1u);
    // A negative x marks the pooled shot as the left one; the two still counted as flying are the
    // right ones.
    EXPECT_LT(nave.ListaBalas().front()->worldPosition().x, 0.0f);
    EXPECT_EQ(nave.NumBalas(), 2);
}

// The collectible's own carrier.
class PortadorZibucitoTest : public test::Juego2Fixture {
  protected:
    void SetUp() override {
        construir = [](rt::Scene& s) {
            s.createObject("ControladorGeneradorZiridezod").addComponent<ControladorGeneradorZiridezod>();
            auto& portador = s.createObject("PortadorZibucito");
            auto& m = portador.addComponent<MovimientoZiridezod>();
            auto& z = portador.addChild("Zibucito");
            // No lane lies at x = 7, so a carrier that drew no lane would add a fourth value to
            // the set checked at the end.
            z.transform().position = {7, 0.5f, 10};
            z.setActive(false);
            m.zibucito = &z;
            portador.setActive(false);
        };
        load();
        play();
    }
};

TEST_F(PortadorZibucitoTest, ItTakesALaneSpinsAndHidesOnceTheSpawnerIsNoLongerOut) {
    auto& spawner = get<ControladorGeneradorZiridezod>();
    auto& portador = obj("PortadorZibucito");
    auto& z = obj("Zibucito");
    std::set<float> carriles;
    // With equal odds for the three lanes, thirty rounds miss one of them only about once in
    // 64,000 runs.
    for (int vez = 0; vez < 30; ++vez) {
        // The flag has to be up before the carrier is shown, because the carrier hides itself
        // within a frame once it is down.
        spawner.ZibucitoGenerado(true);
        portador.setActive(true);
        EXPECT_TRUE(z.activeSelf());
        carriles.insert(z.transform().position.x);
        EXPECT_EQ(z.transform().position.y, 0.5f);
        EXPECT_EQ(z.transform().position.z, 10.0f);
        const glm::quat antes = portador.transform().rotation;
        frames(60);
        EXPECT_TRUE(portador.activeSelf());
        EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(antes) * portador.transform().rotation)), 5.0f,
                    0.02f);
        spawner.ZibucitoGenerado(false);
        frames(1);
        EXPECT_FALSE(portador.activeSelf());
        z.setActive(false);  // picked up, as the collectible does
    }
    EXPECT_EQ(carriles, (std::set<float>{-4.0f, 0.0f, 4.0f}));
}

}  // namespace
