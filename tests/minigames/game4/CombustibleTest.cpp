/*
 * Exercises the fuel cell spawner of minigame 4 and its cells: the one-second rhythm, the limit of
 * fifteen, taken places, growth, orientation and pick-up. Each test may change `lugares` and
 * `bloqueos`, then calls arrancar() to build the scene and start play, and hastaLaSiguiente() to
 * step frames until a cell comes out. A cell picked up goes to the free list and is used again for
 * a later one, so several tests compare the count out, the free list and the number of copies
 * made.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <ostream>

#include "tests/minigames/game4/Juego4Fixture.hpp"

using namespace zibu;

namespace {

// Both places lie 10 units from the origin along different axes, so they differ in which way is up
// on the planet.
constexpr glm::vec3 kLugarA{10, 0, 0};
constexpr glm::vec3 kLugarB{0, 0, -10};

// The cell spawner at the origin with places A and B (unless a test sets `lugares`), in play.
class CombustibleTest : public test::Juego4Fixture {
  protected:
    std::vector<glm::vec3> lugares{kLugarA, kLugarB};
    std::vector<glm::vec3> bloqueos;  // a box collider stands at each of these points

    // The two lists are read while load() builds the scene, so they have to be filled before this
    // call.
    void arrancar() {
        construir = [this](rt::Scene& s) {
            construirGenerador(s, lugares);
            for (const glm::vec3& p : bloqueos) {
                auto& o = s.createObject("Bloqueo");
                o.transform().position = p;
                o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = glm::vec3(0.4f)});
            }
        };
        load();
        play();
    }
    ControladorGeneradorCombustible& generador() { return get<ControladorGeneradorCombustible>(); }
    std::vector<rt::SceneObject*> celdas() {
        std::vector<rt::SceneObject*> out;
        scene().forEachObject([&](rt::SceneObject& o) {
            // Cells waiting for reuse are inactive and so left out.
            if (o.name() == "Celda" && o.activeInHierarchy()) out.push_back(&o);
        });
        return out;
    }
    // Frames until the next cell comes out, or -1 past the limit.
    int hastaLaSiguiente(int limite = 200) {
        // Compares counts only: a cell picked up during the wait would hide the arrival of a new
        // one.
        const int antes = generador().NumPuntajes();
        for (int f = 1; f <= limite; ++f) {
            frames(1);
            if (generador().NumPuntajes() > antes) return f;
        }
        return -1;
    }
    // True while the cell waits in the spawner's free list, and false once it is out again.
    bool libre(rt::SceneObject& c) {
        const auto& l = generador().ListaPuntajes();
        return std::find(l.begin(), l.end(), &c) != l.end();
    }
    static bool en(const rt::SceneObject& c, const glm::vec3& lugar) {
        return glm::length(c.worldPosition() - lugar) < 1e-4f;
    }
};

TEST_F(CombustibleTest, ACellComesEverySecondOfGameTime) {
    arrancar();
    // Each cell is picked up as it comes, so that no place is ever taken.
    auto siguiente = [&] {
        const int n = hastaLaSiguiente();
        for (auto* c : celdas()) generador().Devolver(*c);
        return n;
    };
    // The first wait is not measured, since no earlier cell marks its start.
    ASSERT_GT(siguiente(), 0);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(siguiente() * kFrame, 1.0, 1.01 * kFrame);
}

TEST_F(CombustibleTest, AtFifteenOutNoneComesUntilOneIsPickedUp) {
    lugares.clear();
    // Twenty places, two units apart, for a limit of fifteen: free places remain, so only the
    // limit can stop the spawner.
    for (int i = 0; i < 20; ++i) lugares.push_back({static_cast<float>(i) * 2.0f - 20.0f, 10, 0});
    arrancar();
    for (int i = 0; i < 15; ++i) ASSERT_GT(hastaLaSiguiente(), 0);
    EXPECT_EQ(generador().NumPuntajes(), 15);
    EXPECT_EQ(hastaLaSiguiente(180), -1);
    auto* una = celdas().front();
    una->getComponent<ControladorCombustible>()->onTriggerEnter(tocar(etiquetas::kPlayer));
    EXPECT_EQ(generador().NumPuntajes(), 14);
    EXPECT_GT(hastaLaSiguiente(60), 0);
    // Still fifteen copies after sixteen arrivals, so the last arrival reused the cell just picked
    // up.
    EXPECT_EQ(generador().copiasHechas(), 15u) << "the one picked up came back";
    const auto pools = generador().estadoPools();
    ASSERT_EQ(pools.size(), 1u);
    EXPECT_EQ(pools[0].nombre, "combustible");
    EXPECT_EQ(pools[0].enJuego, 15);
    EXPECT_EQ(pools[0].limite, 15);
}

TEST_F(CombustibleTest, WithEveryPlaceTakenNoneComesAndTheFirstFreeFrameBringsOne) {
    lugares = {kLugarA};
    // The box spans 0.1 to 0.5 from the place's centre, so it blocks the place without covering
    // the point itself.
    bloqueos = {kLugarA + glm::vec3(0.3f, 0, 0)};
    arrancar();
    EXPECT_EQ(hastaLaSiguiente(300), -1);
    // The timer runs on while no place is free, far past the one-second interval, which is why a
    // cell comes on the very first frame after the blocker goes.
    EXPECT_GT(generador().tiempoUltimoSpaw, 9.0f) << "the timer was never reset";
    obj("Bloqueo").setActive(false);
    EXPECT_EQ(hastaLaSiguiente(2), 1);
    EXPECT_TRUE(en(*celdas().front(), kLugarA));
}

TEST_F(CombustibleTest, ACellGrowsToFullSizeOnTheThirtyFirstStepAndAgainFromSmallWhenReused) {
    lugares = {kLugarA};
    arrancar();
    ASSERT_GT(hastaLaSiguiente(), 0);
    auto* c = celdas().front();
    auto& cc = *c->getComponent<ControladorCombustible>();
    // 0.1 + 0.9 * 0.0333 = 0.13, the scale after one step of 0.01 s out of 0.3 s.
    const float primerPaso = 0.1f + 0.9f * (0.01f / 0.3f);
    // The first round checks a new copy and the second the same cell after reuse. Each round ends
    // by picking the cell up and waiting for it to come out again, so the next one starts right at
    // its first step.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        // The first step ran at once, in the frame it came out; then one a frame.
        EXPECT_FLOAT_EQ(c->transform().scale.x, primerPaso) << vuelta;
        // These frames complete thirty steps, whose float sum falls slightly short of 0.3; the
        // next frame makes the one that reaches full size.
        frames(29);
        EXPECT_LT(c->transform().scale.x, 1.0f) << "thirty steps leave it just short";
        EXPECT_TRUE(cc.isInvoking("CambiarTamano"));
        frames(1);
        EXPECT_EQ(c->transform().scale, glm::vec3(1.0f));
        EXPECT_FALSE(cc.isInvoking("CambiarTamano"));
        cc.onTriggerEnter(tocar(etiquetas::kPlayer));
        ASSERT_TRUE(libre(*c));
        ASSERT_GT(hastaLaSiguiente(), 0);
        ASSERT_EQ(celdas().front(), c);
        EXPECT_FALSE(libre(*c));
        EXPECT_EQ(c->parent(), &obj("GeneradorCombustible"));
        EXPECT_TRUE(en(*c, kLugarA));
    }
    EXPECT_EQ(generador().copiasHechas(), 1u);
}

TEST_F(CombustibleTest, ACellStandsUprightOnThePlanet) {
    lugares = {kLugarA};
    arrancar();
    ASSERT_GT(hastaLaSiguiente(), 0);
    frames(1);
    const glm::vec3 arriba = celdas().front()->worldRotation() * glm::vec3(0, 1, 0);
    // The cell's own up axis in world space. At (10, 0, 0) the direction away from the origin is
    // (1, 0, 0), so a dot product of 1 means it points straight outwards.
    EXPECT_NEAR(glm::dot(arriba, glm::vec3(1, 0, 0)), 1.0f, 1e-5f);
}

// A row of contacts with one cell: the tag that touches it, how many times, whether the game is
// already lost, and how many cells must still be out afterwards.
struct Toque {
    const char* nombre;
    const char* tag;
    int veces;
    bool perdido;
    int fuera;  // cells out after the contacts
};
// GoogleTest finds this by argument lookup and prints the case's name in failure messages instead
// of its raw bytes.
void PrintTo(const Toque& c, std::ostream* os) {
    *os << c.nombre;
}

class ToqueTest : public CombustibleTest, public ::testing::WithParamInterface<Toque> {};

TEST_P(ToqueTest, OnlyTheRoverPicksACellUpOnceAndNotAfterTheLoss) {
    const Toque& t = GetParam();
    lugares = {kLugarA};
    arrancar();
    ASSERT_GT(hastaLaSiguiente(), 0);
    frames(1);  // the new cell starts
    auto* c = celdas().front();
    // The loss comes before the contact, so the rover's touch must then leave the cell where it
    // is.
    if (t.perdido) menu().GameOver();
    for (int i = 0; i < t.veces; ++i) c->getComponent<ControladorCombustible>()->onTriggerEnter(tocar(t.tag));
    EXPECT_EQ(generador().NumPuntajes(), t.fuera);
    EXPECT_EQ(c->activeSelf(), t.fuera == 1);
    // Only one cell exists, so it is either out or in the free list: with 0 out the list holds 1,
    // even after two touches.
    EXPECT_EQ(generador().ListaPuntajes().size(), static_cast<std::size_t>(1 - t.fuera));
    EXPECT_EQ(menu().PuntajeLocal(), 0) << "the point is the rover's";
}

INSTANTIATE_TEST_SUITE_P(Combustible, ToqueTest,
                         ::testing::Values(Toque{"Rover", etiquetas::kPlayer, 1, false, 0},
                                           Toque{"RoverTwice", etiquetas::kPlayer, 2, false, 0},
                                           Toque{"AfterTheLoss", etiquetas::kPlayer, 1, true, 1},
                                           Toque{"Obstacle", etiquetas::kObstaculoPlayer, 1, false, 1}),
                         [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
