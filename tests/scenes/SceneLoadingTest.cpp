/*
 * Follows scene changes from a request, through the transition scene, to the destination, and the
 * intro's way to the home scene. A request leaves its destination in a static of CargadorNivel and
 * the change shows once a frame has run, so the tests step a frame before waiting for the
 * transition to end. The general controller lives in the engine's persistent scene and outlasts
 * these changes.
 */
#include <gtest/gtest.h>

#include "core/AdministradorDatosJugador.hpp"
#include "core/NombresEscenas.hpp"
#include "platform/services/Files.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/ControladorCargarEscena.hpp"
#include "scenes/ControladorGeneral.hpp"
#include "scenes/ControladorAutentificador.hpp"
#include "scenes/ControladorIntro.hpp"
#include "core/ControladorChZibu.hpp"
#include "scenes/EscenasInicio.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

class SceneLoadingTest : public test::EngineFixture {
  protected:
    SceneLoadingTest() {
        // The selection is static and outlives a test, so a destination left by an earlier one has
        // to be cleared.
        CargadorNivel::seleccionNivel.clear();
        registrarEscenasInicio(*engine);
        // Stand-ins for the destinations: each holds a persistent controller like the real ones.
        for (const std::string& name : {kEscenaPrincipal, kEscenaJuego1, kEscenaJuego01})
            engine->registerScene(name, [](rt::Scene& s) {
                agregarControladorGeneral(s);
                s.createObject("Botones").addComponent<ControladorCargarEscena>();
            });
    }
    std::string active() const { return engine->activeScene()->name(); }
    // Frames until the active scene is no longer the transition scene, at most 5 s.
    double secondsInTransition() {
        int n = 0;
        // The cap ends the loop if the transition never finishes; the caller's check of the active
        // scene then fails instead of the test hanging.
        while (active() == kEscenaTransicion && n < 300) {
            frames(1);
            ++n;
        }
        return n * kFrame;
    }
};

TEST_F(SceneLoadingTest, ARequestGoesThroughTheTransitionSceneForAboutOneSecond) {
    ASSERT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
    frames(1);
    engine->clock().timeScale = 0.0;  // as after a minigame's game over
    CargadorNivel::CargarNivel(*engine, kEscenaJuego1);
    frames(1);
    EXPECT_EQ(active(), kEscenaTransicion);
    EXPECT_EQ(CargadorNivel::seleccionNivel, kEscenaJuego1);
    const double t = secondsInTransition();
    EXPECT_EQ(active(), kEscenaJuego1);
    // The stopped clock must run again on arrival, or the destination would start frozen.
    EXPECT_DOUBLE_EQ(engine->clock().timeScale, 1.0);
    EXPECT_GE(t, 1.0);
    // The few extra frames leave room for the steps of the change around the one-second wait.
    EXPECT_LE(t, 1.0 + 4 * kFrame);
}

TEST_F(SceneLoadingTest, TheLastOfTwoRequestsWins) {
    engine->loadInitialScene(kEscenaPrincipal);
    CargadorNivel::CargarNivel(*engine, kEscenaJuego1);
    // Despite its name, EscenaJuego1 leads to kEscenaJuego01, not to the kEscenaJuego1 requested
    // just before. No frame runs in between, so the second request replaces the first.
    engine->activeScene()->findFirst<ControladorCargarEscena>()->EscenaJuego1();
    frames(1);
    secondsInTransition();
    EXPECT_EQ(active(), kEscenaJuego01);
}

TEST_F(SceneLoadingTest, AnUnloadableDestinationLeadsBackToTheHomeScene) {
    engine->loadInitialScene(kEscenaPrincipal);
    engine->activeScene()->findFirst<ControladorCargarEscena>()->EscenaJuego2();  // no such scene here
    frames(1);
    secondsInTransition();
    EXPECT_EQ(active(), kEscenaPrincipal);
    EXPECT_TRUE(log.contains("No se pudo cargar la escena 'Juego_02'; se vuelve a Principal"));

    // Reaching the transition scene with nothing requested also ends at home.
    CargadorNivel::seleccionNivel.clear();
    // Loading the transition scene directly bypasses CargarNivel, so the selection stays empty.
    engine->loadScene(kEscenaTransicion);
    frames(1);
    secondsInTransition();
    EXPECT_EQ(active(), kEscenaPrincipal);
}

TEST_F(SceneLoadingTest, OnePersistentControllerSurvivesAndLaterCopiesRemoveThemselves) {
    engine->loadInitialScene(kEscenaPrincipal);
    ControladorGeneral* first = ControladorGeneral::singleton;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(engine->targetFrameRate(), 60);
    EXPECT_FALSE(engine->screenSleepAllowed());
    // Moves the rate away from 60, so that finding 60 again later proves that it was set anew.
    engine->setTargetFrameRate(30);
    CargadorNivel::CargarNivel(*engine, kEscenaJuego1);
    frames(1);
    secondsInTransition();
    // One more frame in the destination lets the duplicate controller finish removing itself.
    frames(1);
    EXPECT_EQ(ControladorGeneral::singleton, first);
    EXPECT_EQ(engine->activeScene()->find("ControladorGeneral"), nullptr);  // the copy went
    EXPECT_NE(engine->persistentScene().find("ControladorGeneral"), nullptr);
    EXPECT_EQ(engine->targetFrameRate(), 60);  // applied again by the copy
}

TEST_F(SceneLoadingTest, IntroTakesTheSavedLanguageAndGoesHome) {
    DatosJugador d;
    d.seleccionIdioma = 1;
    d.zibuLunas = std::vector<std::int32_t>(6, 0);
    // The save must exist before the intro loads, because the language is checked right after
    // loading, before any frame runs. writeFileAtomic returns something that tests true on
    // failure, hence the ASSERT_FALSE.
    ASSERT_FALSE(rt::writeFileAtomic(dir.path() / "player.zibu", escribirDatosJugador(d)));
    engine->loadInitialScene(kEscenaIntro);
    auto& intro = *engine->activeScene()->findFirst<ControladorIntro>();
    EXPECT_EQ(intro.seleccionIdioma, 1);
    EXPECT_TRUE(log.contains("Datos Cargados Zibu"));
    frames(1);
    auto& panel = *engine->activeScene()->findFirst<ControladorAutentificador>();
    EXPECT_EQ(panel.textoIniciarSesion->text, panel.idiomaIniciarSesion.at(1));  // English, as saved
    intro.activarAutentificador();  // skipping sign-in asks for home at once
    frames(1);
    secondsInTransition();
    EXPECT_EQ(active(), kEscenaPrincipal);
}

TEST_F(SceneLoadingTest, WithoutASaveTheIntroSpeaksTheSystemsLanguage) {
    engine->loadInitialScene(kEscenaIntro);
    frames(1);
    auto& intro = *engine->activeScene()->findFirst<ControladorIntro>();
    // The expected language comes from the same function the game offers, so the test holds on a
    // machine set to any language.
    const int idioma = ControladorChZibu::IdiomaDelSistema();
    EXPECT_EQ(intro.seleccionIdioma, idioma);
    // The log line for a loaded save must be absent, which shows that the language did not come
    // from a file.
    EXPECT_FALSE(log.contains("Datos Cargados Zibu"));
    auto& panel = *engine->activeScene()->findFirst<ControladorAutentificador>();
    EXPECT_EQ(panel.textoIniciarSesion->text, panel.idiomaIniciarSesion.at(static_cast<std::size_t>(idioma)));
    EXPECT_EQ(panel.textoOmitir->text, panel.idiomaOmitir.at(static_cast<std::size_t>(idioma)));
}

TEST_F(SceneLoadingTest, ASignInWaitsAndASignOutCancelsTheWait) {
    engine->loadInitialScene(kEscenaIntro);
    frames(1);
    auto* intro = engine->activeScene()->findFirst<ControladorIntro>();
    intro->despuesInicioSesion();
    seconds(2.0);
    intro->cancelarInicioSesion();
    EXPECT_TRUE(log.contains("Cancelando inicio de sesión"));
    // Eight seconds have now passed since the sign-in, beyond the five-second wait, so staying in
    // the intro shows that the cancel worked.
    seconds(6.0);
    EXPECT_EQ(active(), kEscenaIntro);

    intro->despuesInicioSesion();
    // The new wait counts from zero: at 4.9 s the intro is still active, and at 5.1 s the
    // transition has begun. Had the cancelled 2 s been kept, it would have ended after 3 s.
    seconds(4.9);
    EXPECT_EQ(active(), kEscenaIntro);
    seconds(0.2);
    EXPECT_EQ(active(), kEscenaTransicion);
}

}  // namespace
