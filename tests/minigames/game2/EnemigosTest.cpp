/*
 * Runs the two enemy ships from the score that brings them out to the shots they fire. The watcher
 * shows a ship when the score reaches its level; the ship drops onto its place, starts to attack
 * ten seconds after it was shown, then fires from a pool of its own every three seconds. Tests set
 * the score directly in the menu and count shots by the plays of each ship's sound. There is no
 * common SetUp: each test calls cargar() first, itself or through atacando(), because the levels
 * must be fixed before the scene loads.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <vector>

#include "minigames/game2/Giros.hpp"
#include "tests/minigames/game2/Juego2Fixture.hpp"

using namespace zibu;

namespace {

// The player's ship stand-in "Player" at the origin and two hidden enemy ships 12 units ahead,
// turned to face it, each with a model "Modelo" and its shot sound; the watcher over both.
class EnemigosTest : public test::Juego2Fixture {
  protected:
    void cargar(int n1 = 10, int n3 = 30) {
        // Only the second and fourth levels vary: they are the scores for ship 1 and ship 2. The
        // list need not rise, which is what the cases with equal or swapped levels rely on.
        niveles = {5, n1, 20, n3, 40, 50};
        construir = [](rt::Scene& s) {
            auto& player = s.createObject("Player");
            player.setTag(etiquetas::kPlayer);
            auto& plantilla = s.createObject("BalaEnemiga");
            plantilla.setTag(etiquetas::kObstaculoPlayer);
            plantilla.addComponent<ControladorBalaEnemigo>();
            plantilla.setActive(false);
            auto& master = s.createObject("ControladorMasterNaves").addComponent<ControladorMasterNaves>();
            for (int i = 1; i <= 2; ++i) {
                auto& nave = s.createObject("NaveEnemiga" + std::to_string(i));
                nave.transform().position = {i == 1 ? -3.0f : 3.0f, 0.0f, 12.0f};
                // Half a turn about y points the ship's forward axis, +z, back along -z toward the
                // player at the origin.
                nave.transform().rotation = glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0));
                nave.addComponent<rt::AudioSource>().clip = sonido("disparoEnemigo");
                auto& c = nave.addComponent<ControladorEnemigo>();
                // The model is a child so that it can turn toward the player while the ship, which
                // gives the shots their heading, keeps its own.
                c.naveEnegima = &nave.addChild("Modelo");
                c.mirarPlayer = &player;
                c.plantillaBalasEnemigas = &plantilla;
                nave.setActive(false);
                (i == 1 ? master.naveEnemiga1 : master.naveEnemiga2) = &nave;
            }
        };
        load();
        play();
    }
    rt::SceneObject& nave(int i) { return obj("NaveEnemiga" + std::to_string(i)); }
    ControladorEnemigo& enemigo(int i) { return *nave(i).getComponent<ControladorEnemigo>(); }
    // The sound plays once a shot, so its count stands for the shots fired and does not drop when
    // they return to the pool.
    std::uint64_t disparos(int i) { return nave(i).getComponent<rt::AudioSource>()->playCount(); }
    // Ship 1 shown at score N1 = 10, and run until it attacks.
    void atacando() {
        cargar();
        menu().puntajeLocal = 10;
        frames(1);
        // Three frames past the ten seconds, to leave room for rounding. A failed ASSERT_ below
        // ends only this helper, not the test that called it.
        seconds(10.05);
        ASSERT_TRUE(enemigo(1).modoAtaque);
    }
    // Runs until ship i fires; the frames that took, or -1.
    int hastaDisparar(int i, int limite = 400) {
        const auto antes = disparos(i);
        for (int f = 1; f <= limite; ++f) {
            frames(1);
            if (disparos(i) > antes) return f;
        }
        return -1;
    }
    // Both ships copy one template, so their shots share a name; the link back to the ship tells
    // them apart. Null means that ship has no shot out.
    rt::SceneObject* balaEnVuelo(int i) {
        for (auto* b : activos("BalaEnemiga"))
            if (b->getComponent<ControladorBalaEnemigo>()->controladorEnemigo == &enemigo(i)) return b;
        return nullptr;
    }
};

struct Paso {
    int puntaje;
    bool nave1, nave2;
};
// The steps of a case run in order on one loaded scene, so each starts from what the earlier
// scores left showing.
struct Aparicion {
    const char* nombre;
    int n1, n3;
    std::vector<Paso> pasos;
};

class AparicionTest : public EnemigosTest, public ::testing::WithParamInterface<Aparicion> {};

TEST_P(AparicionTest, ShipOneComesAtN1AndShipTwoAtN3) {
    const Aparicion& a = GetParam();
    cargar(a.n1, a.n3);
    for (const Paso& p : a.pasos) {
        menu().puntajeLocal = p.puntaje;
        frames(1);
        EXPECT_EQ(nave(1).activeSelf(), p.nave1) << "score " << p.puntaje;
        EXPECT_EQ(nave(2).activeSelf(), p.nave2) << "score " << p.puntaje;
    }
}

// In "Equal" and "Below" ship 2's score comes no later than ship 1's, and then ship 1 stays
// hidden, even when "Below" reaches its level of 30. In "Rising" ship 1 is already out at 30 and
// remains beside ship 2.
INSTANTIATE_TEST_SUITE_P(
    Enemigos, AparicionTest,
    ::testing::Values(
        Aparicion{
            "Rising",
            10,
            30,
            {{0, false, false}, {9, false, false}, {10, true, false}, {29, true, false}, {30, true, true}}},
        Aparicion{"Equal", 20, 20, {{19, false, false}, {20, false, true}, {40, false, true}}},
        Aparicion{"Below", 30, 10, {{9, false, false}, {10, false, true}, {30, false, true}}}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(EnemigosTest, AShownShipDropsFiveUnitsOntoItsPlaceInTwoAndAHalfSeconds) {
    cargar();
    menu().puntajeLocal = 10;
    frames(1);
    EXPECT_EQ(nave(1).transform().position, glm::vec3(-3, 5, 12));
    EXPECT_EQ(enemigo(1).posicionDestino, glm::vec3(0.0f));  // set at its first frame
    // The ship takes its destination at its own first frame, one after the watcher shows it. Until
    // then the field holds zero.
    frames(1);
    EXPECT_EQ(enemigo(1).posicionDestino, glm::vec3(-3, 0, 12));
    seconds(1.25);
    // Two units a second over the 1.25 s and the one frame before them: 5 - 2 * 1.2667 = 2.467.
    EXPECT_NEAR(nave(1).transform().position.y, 5.0f - 2.0f * (1.25f + 1.0f / 60.0f), 1e-3f);
    seconds(1.25);
    // By now 2.517 s have passed, more than the 2.5 s that five units take. The exact match shows
    // that the ship stops on its place and does not overshoot.
    EXPECT_EQ(nave(1).transform().position, glm::vec3(-3, 0, 12));
}

TEST_F(EnemigosTest, NoAttackBeforeTenSecondsThenOneShotEveryThreeSecondsThatLivesOneAndAHalf) {
    cargar();
    menu().puntajeLocal = 10;
    frames(1);  // shown
    int f = 0;
    for (; f < 1000 && !enemigo(1).modoAtaque; ++f) {
        frames(1);
        EXPECT_EQ(disparos(1), 0u);
    }
    EXPECT_NEAR(f * kFrame, 10.0, 1.01 * kFrame);

    // Shots come 3 s into the attack and every 3 s after, each back in the pool 1.5 s after it left.
    std::vector<int> salidas;
    rt::SceneObject* bala = nullptr;
    glm::vec3 p0{0.0f};
    // Thirteen seconds from the start of the attack hold the shots due at 3, 6, 9 and 12 s, and
    // leave the last one less than its full flight.
    for (int g = 1; g <= 60 * 13; ++g) {
        frames(1);
        // The list grows by one for each shot heard, so a sound count above its size means that a
        // shot left in this frame.
        if (disparos(1) > salidas.size()) {
            salidas.push_back(g);
            bala = balaEnVuelo(1);
            ASSERT_NE(bala, nullptr);
            // From the ship's muzzle (a reused shot may already have made its first move), along the
            // ship's own heading.
            EXPECT_LT(glm::distance(bala->worldPosition(), giros::puntoMundo(nave(1), {0, -0.26f, 1.15f})),
                      14.0f / 60.0f + 1e-4f);
            // A quaternion and its negative are the same rotation, hence the absolute value.
            EXPECT_NEAR(std::fabs(glm::dot(bala->worldRotation(), nave(1).worldRotation())), 1.0f, 1e-6f);
            p0 = bala->worldPosition();
        }
        if (bala && g == salidas.back() + 30) {  // 14 units a second, toward the player
            EXPECT_NEAR(glm::distance(bala->worldPosition(), p0), 7.0f, 14.0f / 60.0f + 1e-3f);
            EXPECT_LT((bala->worldPosition() - p0).z, 0.0f);
        }
        // Frames 88 and 92 are 1.467 s and 1.533 s, on either side of the 1.5 s a shot lives.
        if (bala && g == salidas.back() + 88) {
            EXPECT_TRUE(bala->activeSelf());
        }
        if (bala && g == salidas.back() + 92) {
            EXPECT_FALSE(bala->activeSelf());
            EXPECT_EQ(enemigo(1).NumBalasEnemigas(), 0);
        }
        // A shot lives half as long as the interval, so two are not in flight together.
        EXPECT_LE(enemigo(1).NumBalasEnemigas(), 1);
    }
    ASSERT_EQ(salidas.size(), 4u);
    EXPECT_NEAR(salidas[0] * kFrame, 3.0, 1.01 * kFrame);
    for (std::size_t i = 1; i < salidas.size(); ++i)
        EXPECT_NEAR((salidas[i] - salidas[i - 1]) * kFrame, 3.0, 1.01 * kFrame);
    EXPECT_EQ(enemigo(1).copiasHechas(), 1u);  // each shot back before the next: the same one
}

TEST_F(EnemigosTest, AnAttackingShipTurnsItsModelTowardThePlayer) {
    atacando();
    // The model needs time to come round; it is judged only once it has settled. A dot product
    // above 0.999 means within about 2.6 degrees.
    seconds(4.0);
    auto& modelo = *enemigo(1).naveEnegima;
    const glm::vec3 haciaPlayer = glm::normalize(obj("Player").worldPosition() - modelo.worldPosition());
    EXPECT_GT(glm::dot(modelo.worldRotation() * glm::vec3(0, 0, 1), haciaPlayer), 0.999f);
    // The ship itself keeps its heading: its shots fly straight ahead.
    EXPECT_NEAR(
        std::fabs(glm::dot(nave(1).worldRotation(), glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)))),
        1.0f, 1e-6f);
}

TEST_F(EnemigosTest, NoShotWhileFiveAreInFlight) {
    atacando();
    ASSERT_GT(hastaDisparar(1), 0);
    // The real shot must be back first, or its return would later lower the count that is set by
    // hand.
    seconds(1.6);
    ASSERT_EQ(enemigo(1).NumBalasEnemigas(), 0);
    enemigo(1).NumBalasEnemigas(5);
    // Long enough for two more shots. With no real shot out nothing lowers the count, so the limit
    // holds throughout.
    seconds(7.0);
    EXPECT_EQ(disparos(1), 1u);
    EXPECT_EQ(enemigo(1).NumBalasEnemigas(), 5);
    enemigo(1).NumBalasEnemigas(4);  // one came back: the time gathered long ago fires at once
    frames(1);
    EXPECT_EQ(disparos(1), 2u);
    EXPECT_EQ(enemigo(1).NumBalasEnemigas(), 5);
}

TEST_F(EnemigosTest, AfterTheLossNoShipFiresAgain) {
    atacando();
    // One more frame makes 2.99 + 0.017 = 3.007 s, past the interval, so only the loss can hold
    // this shot back.
    enemigo(1).tiempoUltimoSpaw = 2.99f;  // a shot due this very frame
    menu().GameOver();
    frames(1);
    EXPECT_FALSE(enemigo(1).modoAtaque);
    EXPECT_EQ(disparos(1), 0u);
    enemigo(1).ActivarModoAtaque();  // a showing's call still pending at the loss
    seconds(1.4);
    EXPECT_FALSE(enemigo(1).modoAtaque);
    EXPECT_EQ(disparos(1), 0u);
}

// A tag and whether touching it sends the shot back at once.
struct ImpactoEnemigo {
    const char* etiqueta;
    bool vuelve;
};

class ImpactoEnemigoTest : public EnemigosTest, public ::testing::WithParamInterface<ImpactoEnemigo> {};

TEST_P(ImpactoEnemigoTest, AShotThatStopsReturnsToItsOwnShipOnce) {
    cargar();
    menu().puntajeLocal = 30;  // both ships
    frames(1);
    seconds(10.05);
    ASSERT_GT(hastaDisparar(2), 0);
    rt::SceneObject* bala = balaEnVuelo(2);
    ASSERT_NE(bala, nullptr);
    bala->getComponent<ControladorBalaEnemigo>()->onTriggerEnter(tocar(GetParam().etiqueta));
    EXPECT_EQ(bala->activeSelf(), !GetParam().vuelve);
    EXPECT_EQ(enemigo(2).NumBalasEnemigas(), GetParam().vuelve ? 0 : 1);
    EXPECT_EQ(enemigo(2).ListaBalas().size(), GetParam().vuelve ? 1u : 0u);
    // The time-out still runs after an early return. It must not pool the shot again, which would
    // give a list of two or a count below zero.
    seconds(1.6);  // past the time-out
    EXPECT_FALSE(bala->activeSelf());
    EXPECT_EQ(enemigo(2).NumBalasEnemigas(), 0);
    ASSERT_EQ(enemigo(2).ListaBalas().size(), 1u);
    EXPECT_EQ(enemigo(2).ListaBalas().front(), bala);
    // The pools stay apart although both are filled from the same template.
    for (auto* b : enemigo(1).ListaBalas()) EXPECT_NE(b, bala);
}

// The player's own shots do not stop an enemy shot, so in that row it flies on and returns by its
// time-out.
INSTANTIATE_TEST_SUITE_P(Enemigos, ImpactoEnemigoTest,
                         ::testing::Values(ImpactoEnemigo{etiquetas::kPlayer, true},
                                           ImpactoEnemigo{etiquetas::kObstaculoPlayer, true},
                                           ImpactoEnemigo{etiquetas::kLimiteObstaculos, true},
                                           ImpactoEnemigo{etiquetas::kAtaquePlayer, false}),
                         [](const auto& i) { return std::string(i.param.etiqueta); });

TEST_F(EnemigosTest, EachShipNamesItsPoolAfterItsNumber) {
    cargar();
    // Passes ship 2's level first and ship 1's after it, so the pool names can be seen not to
    // depend on who appears first.
    menu().puntajeLocal = 30;
    frames(1);
    menu().puntajeLocal = 10;
    frames(1);
    for (int i = 1; i <= 2; ++i) {
        const auto estado = enemigo(i).estadoPools();
        ASSERT_EQ(estado.size(), 1u);
        EXPECT_EQ(estado[0].nombre, "balasEnemigas" + std::to_string(i));
        EXPECT_EQ(estado[0].limite, 5);
    }
}

}  // namespace
