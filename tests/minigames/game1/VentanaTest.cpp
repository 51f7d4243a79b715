#include <gtest/gtest.h>

#include "minigames/common/EncuadreJuego.hpp"
#include "platform/render/Camera.hpp"
#include "tests/minigames/game1/Juego1Fixture.hpp"

namespace zibu::test {
namespace {

struct Ventana {
    int ancho, alto;
};

class VentanaJuego1Test : public Juego1Fixture, public ::testing::WithParamInterface<Ventana> {
  protected:
    glm::vec3 enPantalla(const rt::SceneObject& o) {
        const rt::Camera* cam = rt::Camera::main(scene());
        EXPECT_NE(cam, nullptr);
        return cam ? cam->worldToScreenPoint(o.worldPosition()) : glm::vec3(-1);
    }
    bool visible(const glm::vec3& p) {
        return p.z > 0.0f && p.x >= 0.0f && p.x <= static_cast<float>(GetParam().ancho) && p.y >= 0.0f &&
               p.y <= static_cast<float>(GetParam().alto);
    }
};

// Whatever the window's shape, the star is on screen, obstacles come in from the right edge and
// leave past the left one, and the ceiling is above the star within the picture.
TEST_P(VentanaJuego1Test, TheWholePlayAreaIsOnScreen) {
    engine->setScreenSize(GetParam().ancho, GetParam().alto);
    loadGame();
    play();
    for (int i = 0; i < 90; ++i) {
        frames(1);
        ASSERT_TRUE(visible(enPantalla(star())))
            << "frame " << i << " star at " << enPantalla(star()).x << "," << enPantalla(star()).y;
        // Keep it in the middle of the gap.
        if (starY() < 0.5f) tap();
    }
    const glm::vec3 gen = enPantalla(*scene().find("ControladorGeneradorObstaculos1"));
    const glm::vec3 fin = enPantalla(*scene().find("LimiteObstaculos"));
    const glm::vec3 techo = enPantalla(*scene().find("Techo"));
    const glm::vec3 estrella = enPantalla(star());
    EXPECT_GE(gen.x, static_cast<float>(GetParam().ancho));
    EXPECT_LE(fin.x, 0.0f);
    EXPECT_GT(techo.y, estrella.y);
    EXPECT_LE(techo.y, static_cast<float>(GetParam().alto) * 1.05f);

    // The first obstacle crosses the screen towards the star.
    rt::SceneObject* obstaculo = nullptr;
    for (int i = 0; i < 120 && !obstaculo; ++i) {
        frames(1);
        if (starY() < 0.5f) tap();
        for (auto* o : scene().findWithTag("Puntaje"))
            if (o->name() == "Obstaculo" && visible(enPantalla(*o))) obstaculo = o;
    }
    EXPECT_NE(obstaculo, nullptr);
}

// On the reference landscape shape nothing moves: the camera stands where it always stood.
TEST_F(Juego1Fixture, AWideWindowKeepsTheNearestCamera) {
    loadGame();
    auto& encuadre = get<EncuadreJuego>();
    EXPECT_NEAR(encuadre.distancia(), encuadre.distanciaMinima, 0.05f);
    engine->setScreenSize(720, 1280);
    frames(1);
    EXPECT_GT(encuadre.distanciaExtra(), 5.0f);
}

INSTANTIATE_TEST_SUITE_P(Formas, VentanaJuego1Test,
                         ::testing::Values(Ventana{1280, 720}, Ventana{800, 600}, Ventana{720, 1280},
                                           Ventana{1080, 2400}),
                         [](const auto& caso) {
                             return std::to_string(caso.param.ancho) + "x" + std::to_string(caso.param.alto);
                         });

}  // namespace
}  // namespace zibu::test
