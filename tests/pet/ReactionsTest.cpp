#include <algorithm>

#include "core/ControladorTiendaItems.hpp"
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

// What the pet does when it eats or is poked reads from across the room: a squash and stretch
// through the chomps and a hop at the end; a flinch with a jump and a burst of little stars.
class ReactionsTest : public test::PetFixture {
  protected:
    rt::SceneObject& cuerpo() { return *obj("Zibu").child("Modelo/Cuerpo"); }
    struct Rango {
        glm::vec3 min{1e9f}, max{-1e9f};
        float posMax = -1e9f;
    };
    // The body's scale and height, sampled frame by frame.
    Rango muestrear(int n) {
        Rango r;
        for (int i = 0; i < n; ++i) {
            frames(1);
            r.min = glm::min(r.min, cuerpo().transform().scale);
            r.max = glm::max(r.max, cuerpo().transform().scale);
            r.posMax = std::max(r.posMax, cuerpo().transform().position.y);
        }
        return r;
    }
};

TEST_F(ReactionsTest, EatingSquashesAndStretchesThroughTheChompsAndEndsInAHop) {
    rest();
    zibu().zibuAlimentacion = 30;
    auto& menu = get<ControladorUIAlimentos>();
    get<ControladorTiendaItems>().cantidadAlimentos[1] = 3;
    menu.NumeroAlimento(1);
    get<ControladorUIMenuPrincipal>().BotonSubMenuAlimentos();
    frames(2);
    const float reposo = cuerpo().transform().position.y;
    const glm::vec2 from = screenOf("Alimento_1"), to = screenOf("Zibu");
    pointerTo(from);
    down();
    frames(1);
    for (int i = 1; i <= 20; ++i) {
        pointerTo(from + (to - from) * (static_cast<float>(i) / 20.0f));
        frames(1);
    }
    up();
    const Rango r = muestrear(90);
    EXPECT_EQ(get<ControladorTiendaItems>().cantidadAlimentos[1], 2);  // eaten
    EXPECT_GT(r.max.y - r.min.y, 0.25f);
    EXPECT_GT(r.max.x - r.min.x, 0.15f);
    EXPECT_GT(r.posMax - reposo, 0.12f);
}

TEST_F(ReactionsTest, ALightPokeMakesThePetFlinchAndJumpUnderABurstOfStars) {
    auto* toque = contacto().particulaToque;
    ASSERT_NE(toque, nullptr);
    for (int intento = 0; intento < 10; ++intento) {
        rest();
        const float reposo = cuerpo().transform().position.y;
        tapPet(2);
        if (get<ControladorSonidoPrincipal>().audioSFX->lastClip() != "clipSfxGolpeSuave") continue;
        EXPECT_TRUE(toque->isPlaying());
        EXPECT_GT(toque->particleCount(), 0);
        const Rango r = muestrear(30);
        EXPECT_GT(std::max(r.max.y - r.min.y, r.posMax - reposo), 0.15f);
        EXPECT_GT(r.posMax - reposo, 0.1f);
        return;
    }
    FAIL() << "no light poke in ten";
}

}  // namespace
