/*
 * Checks the home panel where a minigame is chosen: who may play, which records and preview are
 * shown, and which buttons the calendar lets appear. Most tests open the panel in the home scene,
 * click buttons by name and read the result a frame later. A permitted choice leads to the
 * transition scene with the minigame as destination; a refusal stays at home with a sound and a
 * log line. The calendar test builds its own small scene instead, so that it can fix the day.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/ClavesAjustes.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorUIJuegos.hpp"
#include "minigames/common/InfoZibuJuegos.hpp"
#include "minigames/game1/EscenaJuego1.hpp"
#include "scenes/CargadorNivel.hpp"
#include "scenes/EscenasInicio.hpp"
#include "shop/ControladorEventos.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

// The home scene with minigame 1 in the game, its minigame panel open.
class PanelJuegosTest : public test::HomeFixture {
  protected:
    void SetUp() override {
        // The scenes are registered before home is loaded, so that a permitted choice has a
        // transition and a minigame to go to.
        registrarEscenasInicio(*engine);
        registrarEscenaJuego1(*engine);
        loadHome();
        ASSERT_TRUE(click("BotonMenuJuegos"));
        frames(1);
    }
    ControladorUIJuegos& panel() { return get<ControladorUIJuegos>(); }
    bool markShown(int i) { return obj("ziridezodObjetos" + std::to_string(i)).activeInHierarchy(); }
};

// One condition of the pet and whether it may still play. Each setter changes only what its case
// is about and leaves the rest of the loaded pet alone.
struct Estado {
    const char* name;
    std::function<void(ControladorChZibu&)> set;
    bool plays;
};

class Refusals : public PanelJuegosTest, public ::testing::WithParamInterface<Estado> {};

TEST_P(Refusals, APetInNoStateToPlayIsRefusedWithTheFailureSound) {
    GetParam().set(zibu());
    frames(1);  // the pet state derives death in its frame
    log.clear();
    ASSERT_TRUE(click("SeleccionEscenaJuego"));
    frames(1);
    if (GetParam().plays) {
        // The minigame is not the active scene yet: the transition comes first and the destination
        // is held in the static field.
        EXPECT_EQ(engine->activeScene()->name(), kEscenaTransicion);
        EXPECT_EQ(CargadorNivel::seleccionNivel, kEscenaJuego1);
    } else {
        EXPECT_EQ(engine->activeScene()->name(), kEscenaPrincipal);
        EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");
        EXPECT_TRUE(log.contains("Minijuego 1 rechazado: la mascota no puede jugar"));
        EXPECT_TRUE(shown("interfazMenuJuegos"));
    }
}

// Health and stamina must each be above 10, so 10 is refused and 11 plays. Hunger alone is no
// reason to refuse, even with feeding at 0.
INSTANTIATE_TEST_SUITE_P(
    PanelJuegos, Refusals,
    ::testing::Values(Estado{"Health10", [](ControladorChZibu& z) { z.zibuSalud = 10; }, false},
                      Estado{"Health11", [](ControladorChZibu& z) { z.zibuSalud = 11; }, true},
                      Estado{"Stamina10", [](ControladorChZibu& z) { z.zibuEstamina = 10; }, false},
                      Estado{"Stamina11", [](ControladorChZibu& z) { z.zibuEstamina = 11; }, true},
                      Estado{"Asleep", [](ControladorChZibu& z) { z.dormir = true; }, false},
                      Estado{"Dead",
                             [](ControladorChZibu& z) {
                                 z.zibuSalud = 0;
                                 // Full stamina, so that tiredness cannot be what causes the
                                 // refusal.
                                 z.zibuEstamina = 100;
                             },
                             false},
                      Estado{"Hungry", [](ControladorChZibu& z) { z.zibuAlimentacion = 0; }, true}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(PanelJuegosTest, TheChosenMinigamesRecordsShowAsFourDigitsAndMarks) {
    EXPECT_EQ(text("highscoreMapaJuego"), "0000");  // never played
    EXPECT_FALSE(markShown(0));
    auto& s = engine->settings();
    // Written while the panel is open; the next frame must pick the values up without the panel
    // being reopened.
    s.setInt(claves::highscoreMapa(1), 7);
    s.setInt(claves::ziridezoDcoreMapa(1), 2);
    // Five digits on purpose: four is the least width, filled with zeros, and a longer record is
    // shown whole.
    s.setInt(claves::highscoreMapa(2), 12345);
    s.setInt(claves::ziridezoDcoreMapa(2), 3);
    frames(1);
    EXPECT_EQ(text("highscoreMapaJuego"), "0007");
    EXPECT_EQ(panel().recordZiridezod, 2);
    // Mark 0 lights with any record and mark n from n collectibles, so a record of 2 lights 0, 1
    // and 2.
    EXPECT_TRUE(markShown(0));
    EXPECT_TRUE(markShown(1));
    EXPECT_TRUE(markShown(2));
    EXPECT_FALSE(markShown(3));
    ASSERT_TRUE(click("ClicBoton2"));
    frames(1);
    EXPECT_EQ(text("highscoreMapaJuego"), "12345");
    EXPECT_TRUE(markShown(3));
    ASSERT_TRUE(click("ClicBoton3"));
    frames(1);
    // Minigame 3 has no record, so the number and the marks left from minigame 2 must be cleared,
    // not kept.
    EXPECT_EQ(text("highscoreMapaJuego"), "0000");
    EXPECT_FALSE(markShown(0));
}

TEST_F(PanelJuegosTest, AChoiceShowsOnlyItsPreviewAndTheMarkerFramesItsButton) {
    EXPECT_EQ(panel().NumMapaJuego(), 1);
    EXPECT_TRUE(shown("previewJuegos1"));
    // Two choices without a frame between them: the later one wins and no trace of preview 2 may
    // remain.
    ASSERT_TRUE(click("ClicBoton2"));
    ASSERT_TRUE(click("ClicBoton3"));
    frames(1);
    EXPECT_EQ(panel().NumMapaJuego(), 3);
    for (int n = 1; n <= 4; ++n) EXPECT_EQ(shown("previewJuegos" + std::to_string(n)), n == 3) << n;
    // The marker is placed by copying the button's anchored position, so the two must match
    // exactly.
    EXPECT_EQ(obj("uiBotonJuegoSeleccion").getComponent<rt::RectUI>()->anchoredPosition,
              obj("ClicBoton3").getComponent<rt::RectUI>()->anchoredPosition);
}

TEST_F(PanelJuegosTest, AMinigameStillToComeSaysSoAndIsNeverLoaded) {
    EXPECT_FALSE(shown("avisoProximamente"));
    ASSERT_TRUE(click("ClicBoton4"));
    frames(1);
    EXPECT_TRUE(shown("avisoProximamente"));
    // Either language passes, so the test does not depend on the language in use.
    EXPECT_TRUE(text("textoProximamente") == "¡Muy pronto!" || text("textoProximamente") == "Coming soon!");
    // Play is not offered: its button cannot be used; the operation itself still refuses.
    EXPECT_FALSE(click("SeleccionEscenaJuego"));
    log.clear();
    // Called directly, past the disabled button, to reach the refusal inside the operation.
    panel().SeleccionEscenaJuego();
    // Two frames, so that a scene change started by mistake would have time to show.
    frames(2);
    EXPECT_EQ(engine->activeScene()->name(), kEscenaPrincipal);
    EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");
    EXPECT_TRUE(log.contains("Minijuego 4 rechazado: aun no esta disponible"));
    ASSERT_TRUE(click("ClicBoton1"));
    frames(1);
    EXPECT_FALSE(shown("avisoProximamente"));
    // Choosing an available minigame makes the play button usable again.
    EXPECT_TRUE(click("SeleccionEscenaJuego"));
}

// Buttons tied to calendar events, in a scene of their own with a calendar set by hand.
class EventButtons : public test::EngineFixture {};

TEST_F(EventButtons, AButtonShowsWhileOneOfItsEventsIsOnAndAnEmptyListIsLeftAlone) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& cal = s.createObject("Calendario").addComponent<ControladorEventos>("");
        cal.setEnabled(false);  // no date to fetch: a December day is set by hand
        std::tm dia{};
        dia.tm_year = 126;
        // Months count from 0, so 11 is December; years count from 1900.
        dia.tm_mon = 11;
        dia.tm_mday = 10;
        dia.tm_wday = 4;
        // Applied before the buttons are created, so the events of the day are known when they
        // first look.
        cal.AplicarFecha(dia);
        s.createObject("Panel").addComponent<ControladorUIJuegos>();
        // One active event is enough: halloween is off in December but diciembre is on, so Navidad
        // shows. An unknown name such as noExiste counts as an event that is not on.
        const std::pair<const char*, std::vector<std::string>> botones[] = {
            {"Siempre", {}}, {"Navidad", {"halloween", "diciembre"}}, {"Ninguno", {"enero", "noExiste"}}};
        int n = 0;
        for (const auto& [name, evento] : botones) {
            auto& o = s.createObject(name);
            o.addComponent<rt::Button>();
            auto& info = o.addComponent<InfoZibuJuegos>();
            info.evento = evento;
            // Numbers the buttons 1, 2, 3 in list order, which is why clicking Navidad must choose
            // minigame 2.
            info.numMapaJuego = ++n;
        }
    });
    ASSERT_TRUE(engine->loadInitialScene("S"));
    frames(1);
    auto& s = *engine->activeScene();
    EXPECT_TRUE(s.find("Siempre")->activeSelf());
    EXPECT_TRUE(s.find("Navidad")->activeSelf());
    EXPECT_FALSE(s.find("Ninguno")->activeSelf());
    // The click registered by the button itself chooses its minigame.
    s.find("Navidad")->getComponent<rt::Button>()->click();
    EXPECT_EQ(s.findFirst<ControladorUIJuegos>()->NumMapaJuego(), 2);
}

}  // namespace
