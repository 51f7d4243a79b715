/*
 * Plays the opening title of the home scene in simulated time. The tests load the scene, press
 * start through a click and advance the clock, then look at what is active, where the camera is
 * and whether the needs have moved. The order matters: the press starts a sequence of about three
 * and a half seconds, and positions used for comparison are taken before it. Two further tests
 * cover the picture animation, first its frame arithmetic and then its effect on a renderer.
 */
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <set>

#include "home/AnimacionPantallas.hpp"
#include "home/ControladorCinematicaInicial.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/home/HomeFixture.hpp"

namespace zibu {
namespace {

class CinematicTest : public test::HomeFixture {
  protected:
    ControladorCinematicaInicial* cine() {
        return engine->activeScene()->findFirst<ControladorCinematicaInicial>();
    }
    rt::SceneObject& menu() { return obj("interfazMenuPrincipal"); }
};

TEST_F(CinematicTest, TheFirstArrivalShowsItHoldsTheNeedsAndStartLeadsToTheMenu) {
    loadHome(true);
    auto* c = cine();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->gameObject().activeInHierarchy());
    EXPECT_FALSE(menu().activeInHierarchy());
    EXPECT_TRUE(zibu().cinematicaActiva);
    EXPECT_EQ(c->textVersion->text, "ver " + ControladorCinematicaInicial::versionJuego());
    EXPECT_FALSE(ControladorCinematicaInicial::versionJuego().empty());

    // A minute on the title: the timers run, but the needs stand still.
    const int comida = zibu().zibuAlimentacion, energia = zibu().zibuEstamina;
    // Much longer than the 20.5 seconds that are enough for the food to drop at the end of the
    // test, so unchanged values mean the needs are held and not that the wait was short.
    seconds(60.0);
    EXPECT_EQ(zibu().zibuAlimentacion, comida);
    EXPECT_EQ(zibu().zibuEstamina, energia);
    EXPECT_TRUE(zibu().cinematicaActiva);

    ASSERT_TRUE(click("BotonPressStart"));
    EXPECT_FALSE(c->botonPressStart->activeInHierarchy());  // no second press
    // Together with the next wait this brackets the change to the menu between 3.4 and 3.6 seconds
    // after the press.
    seconds(3.4);
    EXPECT_FALSE(menu().activeInHierarchy());
    EXPECT_TRUE(zibu().cinematicaActiva);
    seconds(0.2);
    EXPECT_TRUE(menu().activeInHierarchy());
    EXPECT_FALSE(c->gameObject().activeInHierarchy());
    EXPECT_FALSE(zibu().cinematicaActiva);
    seconds(20.5);
    EXPECT_LT(zibu().zibuAlimentacion, comida);  // the needs move again
}

TEST_F(CinematicTest, OnlyTheFirstArrivalOfARunShowsIt) {
    loadHome(true);
    ASSERT_TRUE(click("BotonPressStart"));
    seconds(4.0);
    registrarEscenasInicio(*engine);
    CargadorNivel::CargarNivel(*engine, kEscenaPrincipal);  // back home, as from a minigame
    seconds(2.0);
    ASSERT_EQ(engine->activeScene()->name(), kEscenaPrincipal);
    EXPECT_TRUE(menu().activeInHierarchy());
    EXPECT_FALSE(zibu().cinematicaActiva);
    // Looked up again because the scene has been loaded anew; a missing controller and an inactive
    // one are both accepted.
    auto* c = engine->activeScene()->findFirst<ControladorCinematicaInicial>();
    EXPECT_TRUE(c == nullptr || !c->gameObject().activeInHierarchy());
}

TEST_F(CinematicTest, TheCameraTravelsAtMost50UnitsAnd10DegreesASecond) {
    loadHome(true);
    auto* c = cine();
    ASSERT_NE(c, nullptr);
    rt::SceneObject& cam = *c->objectCamara;
    EXPECT_LT(glm::distance(cam.worldPosition(), c->posicionCinematica->worldPosition()), 1e-4f);
    // A far target, turned well away: the travel is cut off when the menu shows.
    c->posicionGameplay->transform().position = cam.worldPosition() + glm::vec3(0, 0, -500);
    c->posicionGameplay->transform().rotation =
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * cam.worldRotation();
    const glm::vec3 desde = cam.worldPosition();
    const glm::quat giro = cam.worldRotation();
    ASSERT_TRUE(click("BotonPressStart"));
    seconds(0.99);
    EXPECT_LT(glm::distance(cam.worldPosition(), desde), 1e-4f);  // it waits a second
    seconds(3.0);
    const float recorrido = glm::distance(cam.worldPosition(), desde);
    // The angle between two rotations is 2 * acos of their dot product. The absolute value is
    // needed because q and -q are the same rotation, and the cap at 1 keeps rounding from turning
    // acos into NaN.
    const float grados = glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(cam.worldRotation(), giro)))));
    // The camera waits one second and the menu cuts it off at about 3.5, leaving 2.5 seconds of
    // travel: 2.5 * 50 = 125 units and 2.5 * 10 = 25 degrees, both short of the target.
    EXPECT_NEAR(recorrido, 125.0f, 1.0f);
    EXPECT_NEAR(grados, 25.0f, 0.5f);
}

TEST_F(CinematicTest, ANearTargetIsReachedExactly) {
    loadHome(true);
    auto* c = cine();
    ASSERT_NE(c, nullptr);
    c->posicionGameplay->transform().position = c->objectCamara->worldPosition() + glm::vec3(3, 1, 2);
    c->posicionGameplay->transform().rotation = c->objectCamara->worldRotation();
    const glm::vec3 meta = c->posicionGameplay->worldPosition();
    ASSERT_TRUE(click("BotonPressStart"));
    seconds(2.0);
    // The offset (3, 1, 2) is about 3.7 units, under a tenth of a second at 50 a second. Exact
    // equality requires the last step to land on the target without overshooting.
    EXPECT_EQ(c->objectCamara->worldPosition(), meta);
}

TEST(AnimacionPantallasTest, FramesFollowTheTimeAtTheirRateAndLoop) {
    const struct {
        float t;
        int frame;
    } cases[] = {{0.0f, 0}, {0.099f, 0}, {0.1f, 1}, {0.35f, 3}, {0.399f, 3}, {0.4f, 0}, {1.25f, 0}, {1.35f, 1}};
    // For example, 1.35 seconds at 10 a second is picture 13, and 13 modulo 4 gives 1.
    for (const auto& c : cases) EXPECT_EQ(AnimacionPantallas::Frame(c.t, 10.0f, 4), c.frame) << c.t;
    EXPECT_EQ(AnimacionPantallas::Frame(3.0f, 10.0f, 0), 0);  // no pictures: nothing to pick
}

TEST_F(CinematicTest, TheSignsPictureTurnsOverOnTheRenderer) {
    loadHome(false);
    auto* a = engine->activeScene()->findFirst<AnimacionPantallas>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->objectoRenderer, nullptr);
    ASSERT_FALSE(a->framesTexturas.empty());
    std::set<std::string> vistas;
    for (int i = 0; i < 240; ++i) {
        frames(1);
        vistas.insert(a->objectoRenderer->material.mainTexture);
    }
    // Compares counts of distinct names, since a texture may appear more than once in the list;
    // the 240 frames must be enough to show every one.
    EXPECT_EQ(vistas.size(), std::set<std::string>(a->framesTexturas.begin(), a->framesTexturas.end()).size());
}

}  // namespace
}  // namespace zibu
