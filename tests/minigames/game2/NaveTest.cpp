/*
 * Tests the minigame 2 ship: steering and banking, held fire with its pool of shots, contacts, and
 * the wreck after a crash. The tests feed touches and pointer presses through the input layer and
 * step whole frames, so the ship reads them as it would in a game. Contacts are instead made by
 * calling onTriggerEnter directly with a tagged object, which leaves collision detection out of
 * the result. The scene loads on the start screen, so a test that needs a running game calls
 * play() first. Expected values come from 60 frames a second, with small tolerances where rounding
 * adds up.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <set>

#include "minigames/game2/Giros.hpp"
#include "tests/minigames/game2/Juego2Fixture.hpp"

using namespace zibu;

namespace {

// About 0.0833: each frame closes one twelfth of the remaining angle. From level toward -15
// degrees the first frame gives -1.25.
constexpr float kK = 5.0f / 60.0f;  // the bank's easing over one frame

// The ship alone, on the start screen.
class NaveTest : public test::Juego2Fixture {
  protected:
    void SetUp() override {
        // Has to be set before load(), which runs it while building the scene.
        construir = [](rt::Scene& s) { construirNave(s); };
        load();
    }
    ControladorPlayerJuego2& nave() { return get<ControladorPlayerJuego2>(); }
    rt::SceneObject& objetoNave() { return nave().gameObject(); }
    // One finger: down, then moved by dx pixels per frame for n frames.
    void arrastrar(float dx, int n) {
        // The finger goes down in a frame of its own, so the first Moved has a position to be
        // measured from. It stays down on return until soltarDedo().
        input().pushTouch(0, x_, 360, rt::TouchPhase::Began);
        frames(1);
        for (int i = 0; i < n; ++i) {
            x_ += dx;
            // One Moved per frame, so each frame sees a step of exactly dx pixels.
            input().pushTouch(0, x_, 360, rt::TouchPhase::Moved);
            frames(1);
        }
    }
    void soltarDedo() {
        input().pushTouch(0, x_, 360, rt::TouchPhase::Ended);
        frames(1);
    }
    // Runs no frame itself; the ship sees the change once the test steps one.
    void boton(bool abajo) { input().pushPointerButton(rt::PointerButton::Primary, abajo); }
    // Frames of held firing that the firing time needs to reach half a second, summed as the ship sums.
    static int framesHastaVolea() {
        float t = 0.0f;
        int n = 0;
        // Adding a rounded frame time over and over need not land on exactly half a second at
        // frame 30. Repeating the sums gives the frame at which the ship really fires.
        while (t < ControladorPlayerJuego2::kTiempoSpaw) {
            t += static_cast<float>(kFrame);
            ++n;
        }
        return n;
    }
    // Holds the pointer until the first volley, then lets go.
    void unaVolea() {
        boton(true);
        // The limit of 120 frames is four times the firing time, so a ship that never fires fails
        // the assertion below instead of looping for ever.
        for (int i = 0; i < 120 && nave().NumBalas() == 0; ++i) frames(1);
        boton(false);
        frames(1);
        ASSERT_EQ(nave().NumBalas(), 2);
    }
    // Turns the x axis by the ship's rotation and measures its angle in the xy plane. This equals
    // the bank as long as the ship turns about z alone.
    float anguloZ() {
        const glm::quat q = objetoNave().worldRotation();
        const glm::vec3 x = q * glm::vec3(1, 0, 0);
        return glm::degrees(std::atan2(x.y, x.x));
    }
    // Kept between calls, so a later drag begins where the last one ended and the finger does not
    // jump.
    float x_ = 640.0f;
};

TEST_F(NaveTest, ADragOfAHundredPixelsRightMovesOneUnitAndBanksTowardMinusFifteen) {
    play();
    // 100 pixels at a hundredth of a unit each give 1 unit.
    arrastrar(100.0f, 1);
    EXPECT_NEAR(objetoNave().worldPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(nave().rotacionZ, -15.0f * kK, 1e-4f);
    EXPECT_NEAR(anguloZ(), nave().rotacionZ, 1e-3f);
    // A turn about x or y would tip the forward axis away from z and bring this component below 1.
    const glm::vec3 adelante = objetoNave().worldRotation() * glm::vec3(0, 0, 1);
    EXPECT_NEAR(adelante.z, 1.0f, 1e-5f);  // a bank only, no turn about x or y
}

struct Arrastre {
    const char* nombre;
    float dx;  // pixels per frame
    int frames;
    float x;  // where the ship ends
    // Opposite in sign to dx: a slide to the right gives a negative angle about z. Multiplied by
    // the bank, it makes a correct result positive on either side.
    float signoInclinacion;
};

class ArrastreTest : public NaveTest, public ::testing::WithParamInterface<Arrastre> {};

TEST_P(ArrastreTest, TheShipFollowsTheFingerWithinMinusFourToFourAndBanksIntoTheSlide) {
    const Arrastre& a = GetParam();
    play();
    arrastrar(a.dx, a.frames);
    EXPECT_NEAR(objetoNave().worldPosition().x, a.x, 1e-4f);
    // Checks the side to which the ship leans; the size is checked apart below. After 5 frames it
    // is 15 * (1 - (11/12)^5), about 5.29 degrees.
    EXPECT_GT(nave().rotacionZ * a.signoInclinacion, 0.0f);
    // Each moving frame closes the same share of the way to 15 degrees.
    EXPECT_NEAR(std::fabs(nave().rotacionZ),
                15.0f * (1.0f - std::pow(1.0f - kK, static_cast<float>(a.frames))), 1e-3f);
}

// The far rows reach the limit of 4 units after 4 frames, yet their bank grows over the full 60 to
// about 14.9 degrees. Banking therefore follows the finger, not the distance the ship still
// covers.
INSTANTIATE_TEST_SUITE_P(Nave, ArrastreTest,
                         ::testing::Values(Arrastre{"Right", 30.0f, 5, 1.5f, -1.0f},
                                           Arrastre{"Left", -30.0f, 5, -1.5f, 1.0f},
                                           Arrastre{"FarRight", 100.0f, 60, 4.0f, -1.0f},
                                           Arrastre{"FarLeft", -100.0f, 60, -4.0f, 1.0f}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(NaveTest, WithTheFingerLiftedTheBankEasesBackToLevel) {
    play();
    arrastrar(50.0f, 20);
    soltarDedo();  // the frame of the lift changes nothing
    const float r0 = nave().rotacionZ;
    // Makes sure there is a clear bank to ease back from; 20 frames of dragging give about -12.4
    // degrees.
    ASSERT_LT(r0, -5.0f);
    frames(1);
    EXPECT_NEAR(nave().rotacionZ, r0 * (1.0f - kK), 1e-4f);
    // 120 more frames leave a share of (11/12)^120 of the bank, far below the tolerance.
    seconds(2.0);
    EXPECT_NEAR(nave().rotacionZ, 0.0f, 0.01f);
    EXPECT_NEAR(anguloZ(), 0.0f, 0.01f);
}

TEST_F(NaveTest, OnTheStartScreenTheShipNeitherMovesNorFires) {
    arrastrar(100.0f, 10);
    boton(true);
    // Twice the firing time, so a ship that gathered time here would have fired.
    frames(60);
    // Exact comparisons fit here, because the values must never have been written, not merely be
    // close to zero.
    EXPECT_EQ(objetoNave().worldPosition().x, 0.0f);
    EXPECT_EQ(nave().rotacionZ, 0.0f);
    EXPECT_EQ(nave().tiempoUltimoSpaw, 0.0f);
    EXPECT_EQ(nave().copiasHechas(), 0u);
}

TEST_F(NaveTest, FiringTimeGathersOnlyWhileHeldAndIsKeptOverARelease) {
    play();
    // Counted beforehand, so the test can stop one frame short of the volley and then step onto
    // it.
    const int n = framesHastaVolea();
    boton(true);
    frames(18);  // 0.3 s
    boton(false);
    frames(10);
    EXPECT_EQ(nave().NumBalas(), 0);
    EXPECT_NEAR(nave().tiempoUltimoSpaw, 0.3f, 1e-4f);
    boton(true);
    // With the 18 frames held before the release this makes n - 1. A firing time lost on release
    // would still be far from a volley after the next frame.
    frames(n - 18 - 1);
    EXPECT_EQ(nave().NumBalas(), 0);
    frames(1);  // 0.2 s more: the first volley
    EXPECT_EQ(nave().NumBalas(), 2);
    // Back to zero with the volley, so the next one needs the full time again.
    EXPECT_EQ(nave().tiempoUltimoSpaw, 0.0f);
    EXPECT_EQ(objetoNave().getComponent<rt::AudioSource>()->playCount(), 1u);  // one sound a volley

    // Two shots at the muzzles, unturned, that fly forward at 15 units a second.
    std::set<std::pair<float, float>> bocas;
    for (auto* b : activos("Bala")) {
        const glm::vec3 p = b->worldPosition();
        EXPECT_NEAR(p.y, -0.16f, 1e-5f);
        EXPECT_NEAR(p.z, 1.15f, 1e-5f);
        bocas.insert({p.x, p.z});
        // A quaternion and its negative are the same rotation, so the size of the dot product is
        // what has to be 1.
        EXPECT_NEAR(std::fabs(glm::dot(b->worldRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    }
    // A set of two different places also proves that the shots did not leave from the same muzzle.
    EXPECT_EQ(bocas, (std::set<std::pair<float, float>>{{-0.5f, 1.15f}, {0.5f, 1.15f}}));
    boton(false);
    frames(60);
    // One second at 15 units a second takes z from 1.15 to 16.15. The tolerance of one frame's
    // travel, 0.25, allows for whether the launch frame counts.
    for (auto* b : activos("Bala")) EXPECT_NEAR(b->worldPosition().z, 1.15f + 15.0f, 15.0f / 60.0f + 1e-3f);
}

TEST_F(NaveTest, NoVolleyWhileTenShotsAreInFlight) {
    play();
    // Sets the count by hand without making shots, so the limit is tested apart from the pool.
    nave().NumBalas(10);
    boton(true);
    seconds(1.0);
    EXPECT_EQ(nave().NumBalas(), 10);
    EXPECT_EQ(nave().copiasHechas(), 0u);
    nave().NumBalas(9);  // one came back: the time gathered long ago fires at once
    frames(1);
    // The limit is checked before a volley, not after it: 9 is below 10, so both shots fly and the
    // count ends at 11.
    EXPECT_EQ(nave().NumBalas(), 11);
    EXPECT_EQ(nave().copiasHechas(), 2u);
}

TEST_F(NaveTest, HeldFireReusesTheOldestReturnedShotsOnceThePoolHasSome) {
    play();
    boton(true);
    // Longer than one flight of 2 s, so the first shots are back and the number of copies has
    // settled.
    seconds(3.5);
    const std::size_t copias = nave().copiasHechas();
    EXPECT_LE(copias, 10u);  // two a volley, each back after 2 s
    seconds(5.0);
    EXPECT_EQ(nave().copiasHechas(), copias);
    // Each copy is either in flight or waiting in the list; a lost or doubly returned shot would
    // break this sum.
    EXPECT_EQ(nave().NumBalas() + static_cast<int>(nave().ListaBalas().size()), static_cast<int>(copias));
    for (auto* b : nave().ListaBalas()) EXPECT_FALSE(b->activeSelf());
    const auto estado = nave().estadoPools();
    ASSERT_EQ(estado.size(), 1u);
    EXPECT_EQ(estado[0].nombre, "balas");
    EXPECT_EQ(estado[0].enJuego, nave().NumBalas());
    EXPECT_EQ(estado[0].copias, copias);
    EXPECT_EQ(estado[0].limite, 10);
}

struct Impacto {
    // Also serves as the test's name in the suite, so a tag may appear in one row only.
    const char* etiqueta;
    bool vuelve;  // the shot stops there
};

class ImpactoBalaTest : public NaveTest, public ::testing::WithParamInterface<Impacto> {};

TEST_P(ImpactoBalaTest, AShotThatStopsReturnsOnceAndItsTimeOutReturnsItNoMore) {
    play();
    unaVolea();
    rt::SceneObject* bala = activos("Bala").front();
    bala->getComponent<ControladorBala>()->onTriggerEnter(tocar(GetParam().etiqueta));
    if (GetParam().vuelve) {
        // A stopping contact switches the shot off, lowers the count and lists the shot for reuse,
        // at once and without a frame in between.
        EXPECT_FALSE(bala->activeSelf());
        EXPECT_EQ(nave().NumBalas(), 1);
        ASSERT_EQ(nave().ListaBalas().size(), 1u);
        EXPECT_EQ(nave().ListaBalas().front(), bala);
        // A second contact within the same flight does nothing either.
        bala->getComponent<ControladorBala>()->onTriggerEnter(tocar(GetParam().etiqueta));
        EXPECT_EQ(nave().NumBalas(), 1);
    } else {
        EXPECT_TRUE(bala->activeSelf());
        EXPECT_EQ(nave().NumBalas(), 2);
    }
    seconds(2.5);  // both time-outs are long past
    EXPECT_EQ(nave().NumBalas(), 0);
    EXPECT_EQ(nave().ListaBalas().size(), 2u);
    // The set drops duplicates, so a size of 2 means two different shots. A shot listed twice
    // could be launched twice at once.
    EXPECT_EQ(std::set<rt::SceneObject*>(nave().ListaBalas().begin(), nave().ListaBalas().end()).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Nave, ImpactoBalaTest,
                         ::testing::Values(Impacto{etiquetas::kObstaculoPlayer, true},
                                           Impacto{etiquetas::kLimiteObstaculos, true},
                                           Impacto{etiquetas::kAtaquePlayer, false},
                                           Impacto{etiquetas::kPuntaje, false},
                                           Impacto{etiquetas::kPlayer, false}),
                         [](const auto& i) { return std::string(i.param.etiqueta); });

TEST_F(NaveTest, AReturnedShotFlyingAgainGetsAFreshTimeOut) {
    play();
    unaVolea();
    rt::SceneObject* bala = activos("Bala").front();
    bala->getComponent<ControladorBala>()->onTriggerEnter(tocar(etiquetas::kObstaculoPlayer));
    seconds(1.5);
    boton(true);  // the next volley takes the returned one first
    // 60 frames are twice the firing time, which leaves room for the volley and still ends the
    // loop if none comes.
    for (int i = 0; i < 60 && !bala->activeSelf(); ++i) frames(1);
    boton(false);
    ASSERT_TRUE(bala->activeSelf());
    // The time-out of 2 s counts from the latest launch: the shot still flies after 1.9 s and is
    // gone after 2.1 s.
    seconds(1.9);
    EXPECT_TRUE(bala->activeSelf());
    seconds(0.2);
    EXPECT_FALSE(bala->activeSelf());
}

enum class Estado { Inicio, Jugando, Perdido };

struct Contacto {
    const char* nombre;
    Estado estado;
    const char* etiqueta;
    std::size_t derrotas;  // GameOver calls after the contact
    int puntos;
    bool naveRota;
};

class ContactoNaveTest : public NaveTest, public ::testing::WithParamInterface<Contacto> {};

TEST_P(ContactoNaveTest, OnlyAnObstacleDuringPlayEndsTheGameAndOnlyAPointDuringPlayCounts) {
    const Contacto& c = GetParam();
    if (c.estado != Estado::Inicio) play();
    // This call is itself the first defeat, so a 1 in the rows after the loss means that the
    // contact added none.
    if (c.estado == Estado::Perdido) menu().GameOver();
    nave().onTriggerEnter(tocar(c.etiqueta));
    EXPECT_EQ(derrotas(), c.derrotas);
    EXPECT_EQ(menu().PuntajeLocal(), c.puntos);
    // Ship and wreck change places together. In the rows after the loss the game ended through the
    // menu, not through a crash, so the ship stays whole.
    EXPECT_EQ(nave().naveMorvik->activeSelf(), !c.naveRota);
    EXPECT_EQ(nave().naveMorvikExplosion->activeSelf(), c.naveRota);
}

INSTANTIATE_TEST_SUITE_P(
    Nave, ContactoNaveTest,
    ::testing::Values(
        Contacto{"ObstacleOnTheStartScreen", Estado::Inicio, etiquetas::kObstaculoPlayer, 0, 0, false},
        Contacto{"ObstacleInPlay", Estado::Jugando, etiquetas::kObstaculoPlayer, 1, 0, true},
        Contacto{"ObstacleAfterTheLoss", Estado::Perdido, etiquetas::kObstaculoPlayer, 1, 0, false},
        Contacto{"PointInPlay", Estado::Jugando, etiquetas::kPuntaje, 0, 1, false},
        Contacto{"PointAfterTheLoss", Estado::Perdido, etiquetas::kPuntaje, 1, 0, false},
        Contacto{"LimitInPlay", Estado::Jugando, etiquetas::kLimiteObstaculos, 0, 0, false}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST_F(NaveTest, AfterTheCrashTheWreckRisesAndTumblesAndItsPiecesDriftApart) {
    play();
    nave().onTriggerEnter(tocar(etiquetas::kObstaculoPlayer));
    // The rates are drawn when the wreck is first shown, so a frame has to pass before they can be
    // read.
    frames(1);
    auto& restos = *nave().naveMorvikExplosion->getComponent<NaveExplosion>();
    ASSERT_EQ(restos.velocidades.size(), 3u);
    ASSERT_EQ(restos.velocidadesAngulares.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        for (int e = 0; e < 3; ++e) {
            // Drift is limited per axis to 3 units a second and spin to 90 degrees a second.
            EXPECT_LE(std::fabs(restos.velocidades[i][e]), 3.0f);
            EXPECT_LE(std::fabs(restos.velocidadesAngulares[i][e]), 90.0f);
        }
    for (int e = 0; e < 3; ++e) EXPECT_LE(std::fabs(nave().velGiroPerder[e]), 90.0f);

    const float y0 = objetoNave().worldPosition().y;
    const glm::quat giro0 = objetoNave().worldRotation();
    frames(30);
    // 30 frames are half a second, so rising 1 unit means 2 units a second.
    EXPECT_NEAR(objetoNave().worldPosition().y - y0, 1.0f, 1e-4f);
    EXPECT_LT(std::fabs(glm::dot(objetoNave().worldRotation(), giro0)), 0.99999f);
    seconds(2.0);  // the game-over screen stops the clock: the wreck stands
    const float y1 = objetoNave().worldPosition().y;
    frames(30);
    EXPECT_EQ(objetoNave().worldPosition().y, y1);
}

TEST_F(NaveTest, EachPieceOfAWreckDriftsAndSpinsAtTheRatesDrawnWhenItIsFirstShown) {
    auto& restos = scene().createObject("Restos");
    auto& explosion = restos.addComponent<NaveExplosion>();
    for (int i = 0; i < 2; ++i)
        explosion.partesNave.push_back(&scene().createObject("Pieza" + std::to_string(i)));
    explosion.partesNave.push_back(nullptr);  // a missing piece is skipped
    // Switched off again before a frame passes, so the rates are not drawn until the test shows
    // the wreck in play.
    restos.setActive(false);
    play();
    restos.setActive(true);
    frames(30);
    // The missing piece still gets an entry, which keeps the rates at the same index as their
    // pieces.
    ASSERT_EQ(explosion.velocidades.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        const glm::vec3 v = explosion.velocidades[i];
        // The pieces start at the origin, so after half a second each one stands at v * 0.5.
        EXPECT_LT(glm::distance(explosion.partesNave[i]->worldPosition(), v * 0.5f), 1e-4f);
        const glm::quat esperado = giros::euler(explosion.velocidadesAngulares[i] * (1.0f / 60.0f));
        glm::quat q(1, 0, 0, 0);
        // The small turn is applied frame by frame on the right, about the piece's own axes. One
        // Euler turn for the whole half second would end elsewhere, because turns about different
        // axes do not add up.
        for (int f = 0; f < 30; ++f) q = glm::normalize(q * esperado);
        EXPECT_NEAR(std::fabs(glm::dot(explosion.partesNave[i]->transform().rotation, q)), 1.0f, 1e-5f);
    }
    EXPECT_NE(explosion.velocidades[0], explosion.velocidades[1]);
}

}  // namespace
