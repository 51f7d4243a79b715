/*
 * Checks the rules and timing of the minigame menu, from reward arithmetic to the game-over
 * reveals, saved records, pet needs and scene changes. The first tests call the static rules with
 * plain numbers; the others load a minigame scene through the fixture, start play, lose with a
 * chosen score and step frames or seconds to the moment under test. Sounds, labels, visible
 * objects, settings and log lines then show what the menu did. Play has to start before points
 * count, and the game-over results exist only about 1.5 seconds after the loss.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "core/ClavesAjustes.hpp"
#include "core/NombresEscenas.hpp"
#include "minigames/common/ControladorMenuJuego.hpp"
#include "platform/physics/Physics.hpp"
#include "scenes/CargadorNivel.hpp"
#include "tests/minigames/common/MinijuegoFixture.hpp"

using namespace zibu;
using Niveles = ControladorMenuJuego::Niveles;

namespace {

constexpr Niveles kN{5, 10, 20, 30, 40, 50};

// The reward of a score, at and around each threshold of 5, 10, 20, 30, 40, 50.
struct Recompensa {
    // The cases sit on a threshold and just below the next one, because reaching a threshold is
    // enough to earn its level: 9 still pays 9, while 10 pays 20.
    int score;
    // The factor is 1 from 5 points, 2 from 10 and 3 from 30, and it applies to the whole score:
    // 29 pays 58, 30 pays 90. The two top thresholds raise only the moon table.
    int stars;  // with no collectible; one or more doubles it
    int table;  // 0: no moon
    // Seconds that the moon draw is given before its reward. Tables 3 and 4 share 2.7.
    float wait;
};

class RewardTable : public ::testing::TestWithParam<Recompensa> {};

TEST_P(RewardTable, StarsMoonTableAndRevealWaitFollowTheThresholds) {
    const Recompensa& r = GetParam();
    EXPECT_EQ(ControladorMenuJuego::DineroGanado(r.score, kN, 0), r.stars);
    EXPECT_EQ(ControladorMenuJuego::DineroGanado(r.score, kN, 1), 2 * r.stars);
    // Three collectibles pay the same as one: the doubling does not grow with the count.
    EXPECT_EQ(ControladorMenuJuego::DineroGanado(r.score, kN, 3), 2 * r.stars);
    EXPECT_EQ(ControladorMenuJuego::NivelLunas(r.score, kN), r.table);
    EXPECT_FLOAT_EQ(ControladorMenuJuego::EsperaLunas(r.score, kN), r.wait);
}

INSTANTIATE_TEST_SUITE_P(MenuJuego, RewardTable,
                         ::testing::Values(Recompensa{0, 0, 0, 0}, Recompensa{4, 0, 0, 0},
                                           Recompensa{5, 5, 0, 0}, Recompensa{9, 9, 0, 0},
                                           Recompensa{10, 20, 1, 1.0f}, Recompensa{19, 38, 1, 1.0f},
                                           Recompensa{20, 40, 2, 2.0f}, Recompensa{29, 58, 2, 2.0f},
                                           Recompensa{30, 90, 3, 2.7f}, Recompensa{40, 120, 4, 2.7f},
                                           Recompensa{49, 147, 4, 2.7f}, Recompensa{50, 150, 5, 3.4f},
                                           Recompensa{999, 2997, 5, 3.4f}),
                         [](const auto& i) { return "Score" + std::to_string(i.param.score); });

TEST(MenuJuegoRules, ZeroThresholdsPayNothingForNothing) {
    // With thresholds of zero even a score of 0 can reach a level, but the factor multiplies the
    // score, so the pay stays 0.
    EXPECT_EQ(ControladorMenuJuego::DineroGanado(0, Niveles{}, 0), 0);
    // Here 0 lies below the first threshold, and doubling for two collectibles still leaves 0.
    EXPECT_EQ(ControladorMenuJuego::DineroGanado(0, Niveles{1, 2, 3, 4, 5, 6}, 2), 0);
}

class MenuJuegoTest : public test::MinijuegoFixture {};

TEST_F(MenuJuegoTest, EveryMoonTableSumsToOneAndADrawOfZeroOrOneLandsOnItsEnds) {
    loadGame();
    auto& m = menu();
    for (int nivel = 1; nivel <= 5; ++nivel) {
        const auto& t = m.Tabla(nivel);
        float suma = 0.0f;
        for (float p : t) suma += p;
        // The comparison is exact, without a tolerance, and adds the slots in order. When changing
        // a table, pick values whose float sum is exactly 1, or this fails by a rounding step.
        EXPECT_EQ(suma, 1.0f) << "table " << nivel;
        EXPECT_EQ(m.SortearLuna(t, 0.0f), 0) << "table " << nivel;
        EXPECT_EQ(m.SortearLuna(t, 1.0f), 5) << "table " << nivel;
    }
    // Each slot up to its running sum: a draw at the edge stays in the lower grade.
    const auto& t1 = m.Tabla(1);
    // In table 1 the running sum up to grade 1 is 0.844, so this draw is the last that gives grade
    // 1 and 0.8441 already gives grade 2.
    EXPECT_EQ(m.SortearLuna(t1, 0.844f), 1);
    EXPECT_EQ(m.SortearLuna(t1, 0.8441f), 2);
    EXPECT_EQ(m.SortearLuna(t1, 0.999f), 4);
    // The same draw of 0.5 would give grade 1 in table 1; a higher table moves the middle of the
    // range to better grades.
    EXPECT_EQ(m.SortearLuna(m.Tabla(5), 0.5f), 2);
}

TEST_F(MenuJuegoTest, TheStartScreenStopsTheClockAndStartLetsPlayBegin) {
    loadGame();
    // Frames still run with a time scale of 0, which is why the buttons below respond while game
    // time stands.
    EXPECT_EQ(engine->clock().timeScale, 0.0);
    EXPECT_TRUE(shown("uiTutoriales0"));
    EXPECT_TRUE(shown("uiTutoriales1"));
    EXPECT_FALSE(shown("interfazJuegos"));
    EXPECT_TRUE(shown("obAudioMusica"));
    // Nothing counts before play.
    menu().anadirPuntaje();
    menu().anadirZibucito();
    // Both calls above were ignored rather than kept for later: the label shows 1, not 2, after
    // the single point added once play has begun.
    EXPECT_EQ(menu().puntajeLocal, 0);
    EXPECT_EQ(menu().zibucitoLocal, 0);

    ASSERT_TRUE(click("MenuOpciones"));
    EXPECT_TRUE(shown("menuOpciones"));
    EXPECT_FALSE(shown("uiTutoriales0"));
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiMenuGameOver");
    ASSERT_TRUE(click("CerrarOpciones"));
    EXPECT_FALSE(shown("menuOpciones"));
    EXPECT_TRUE(shown("uiTutoriales0"));
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiCerrar");
    // Closing the options returns to the start screen, so it must not set the clock going; only
    // the start of play does.
    EXPECT_EQ(engine->clock().timeScale, 0.0);

    play();
    EXPECT_EQ(engine->clock().timeScale, 1.0);
    EXPECT_FALSE(shown("uiTutoriales0"));
    EXPECT_TRUE(shown("interfazJuegos"));
    EXPECT_TRUE(menu().gameplayActivo);
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiBotones");
    menu().anadirPuntaje();
    // The label is written in the menu's frame step, not by the call that adds the point, so a
    // frame has to pass before it is read.
    frames(1);
    EXPECT_EQ(text("textoPuntajeGameplay"), "1");
    EXPECT_EQ(board().audioSFX2->lastClip(), "clipSfxPuntaje");
}

TEST_F(MenuJuegoTest, ScoresAndCollectiblesAreCappedAfterTheFrameShowsThem) {
    loadGame();
    play();
    // Written straight into the fields to get past the caps of 999 and 3. The frame writes the
    // label first and clamps afterwards, so the text reads 1200 while the field already holds 999.
    menu().puntajeLocal = 1200;
    menu().zibucitoLocal = 5;
    frames(1);
    EXPECT_EQ(text("textoPuntajeGameplay"), "1200");
    EXPECT_EQ(menu().puntajeLocal, 999);
    EXPECT_EQ(menu().zibucitoLocal, 3);
}

TEST_F(MenuJuegoTest, TheTutorialTriggerAndTheScoreTextFollowEveryChange) {
    loadGame();
    auto& tutorial = *obj("uiTutoriales0").getComponent<rt::Animator>();
    // Set every frame: the start screen's animator stays in this minigame's tutorial.
    for (int i = 0; i < 3; ++i) {
        frames(1);
        EXPECT_EQ(tutorial.currentStateName(), "tutorial_1");
    }
    // Another number sets that one's trigger from the next frame on (used at once, or still set).
    for (int mapa : {3, 3, 2, 1}) {
        menu().mapaJuego = mapa;
        const std::string nombre = "tutorial_" + std::to_string(mapa);
        // Clears a trigger left over from an earlier frame, so the check below can pass only
        // through what the next frame does. The repeated 3 proves that the trigger is set again
        // without a change of number.
        tutorial.resetTrigger(nombre);
        frames(1);
        // A set trigger is used up when the animator takes the transition, so either the trigger
        // or the state it leads to proves that it was set.
        EXPECT_TRUE(tutorial.getTrigger(nombre) || tutorial.currentStateName() == nombre) << nombre;
    }
    menu().mapaJuego = 1;
    play();
    // The same score twice, a change, a text written over by someone else, back to zero.
    struct Paso {
        int puntaje;
        const char* encima;  // written into the label before the frame, or null
        const char* visto;
    };
    // The fourth step keeps the score at 12 but spoils the label. A menu that rewrote the text
    // only when the score changed would leave the x standing.
    for (const Paso& p : {Paso{7, nullptr, "7"}, Paso{7, nullptr, "7"}, Paso{12, nullptr, "12"},
                          Paso{12, "x", "12"}, Paso{0, nullptr, "0"}}) {
        menu().puntajeLocal = p.puntaje;
        if (p.encima) obj("textoPuntajeGameplay").getComponent<rt::Text>()->text = p.encima;
        frames(1);
        EXPECT_EQ(text("textoPuntajeGameplay"), p.visto) << p.puntaje;
    }
}

TEST_F(MenuJuegoTest, AGameOverPaysSavesAndStopsTheClockAfterOneAndAHalfSeconds) {
    loadGame();
    // A known starting balance shows that the reward is added and does not replace it: 100 + 100 =
    // 200.
    zibu().zibuDinero = 100;
    playAndLose(25, 2);
    EXPECT_FALSE(menu().gameplayActivo);
    EXPECT_TRUE(menu().perder);
    menu().anadirPuntaje();  // after the loss nothing counts
    EXPECT_EQ(menu().puntajeLocal, 25);
    // Stops just short of the 1.5 second delay; the further 0.1 below crosses it. Until then the
    // clock keeps running and the game-over screen stays hidden.
    seconds(1.45);
    EXPECT_FALSE(shown("MenuGameOver"));
    EXPECT_EQ(engine->clock().timeScale, 1.0);
    seconds(0.1);
    EXPECT_TRUE(shown("MenuGameOver"));
    EXPECT_FALSE(shown("interfazJuegos"));
    EXPECT_FALSE(shown("obAudioMusica"));
    EXPECT_EQ(engine->clock().timeScale, 0.0);
    EXPECT_EQ(menu().dinero, 100);  // 2 x 25, doubled by the collectibles
    EXPECT_EQ(zibu().zibuDinero, 200);
    EXPECT_EQ(text("textoPuntajeGameOver"), "25");
    EXPECT_EQ(text("textoDineroGameOver"), "100");
    EXPECT_EQ(text("textomMultiplicadorLunas"), "x2");
    // Checked before the value is used as an index, since the cast would turn a negative number
    // into a huge one.
    EXPECT_GE(menu().lunas, 0);
    // The drawn grade is the index and the collectible count the number of moons added, here 2.
    // They are credited when the screen opens, before the moon is revealed.
    EXPECT_EQ(zibu().zibuLunas[static_cast<std::size_t>(menu().lunas)], 2);
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "player.zibu"));
    EXPECT_TRUE(log.contains("Datos guardados Zibu"));
    // No record was stored before, so 25 beats the default of 0 and the new-record mark appears.
    EXPECT_EQ(engine->settings().getInt(claves::highscoreMapa(1)), 25);
    EXPECT_TRUE(shown("nuevoRecord"));
}

// The reveal of the game-over screen, in real time from the loss, for a score in table 2 (wait 2 s).
TEST_F(MenuJuegoTest, TheRevealsComeInRealTimeWhileTheClockStands) {
    loadGame();
    playAndLose(20, 3);
    std::vector<std::pair<int, std::string>> heard;  // tenths of a second from the loss
    std::string last;
    // Starts from the current count so that sounds played up to the loss are left out of the list.
    std::uint64_t plays = board().audioInterfaz->playCount();
    for (int i = 1; i <= 60 * 8; ++i) {
        frames(1);
        // Compares the number of plays, not the clip name, so that the same clip played twice
        // running would still be noticed.
        if (board().audioInterfaz->playCount() != plays) {
            plays = board().audioInterfaz->playCount();
            // Rounds the frame number to tenths of a second at 60 frames a second: frame 90 gives
            // 15.5, cut to 15, and a frame or so of drift does not change the result.
            heard.emplace_back(static_cast<int>(i / 6.0 + 0.5), board().audioInterfaz->lastClip());
        }
        // This is frame 149, and the collectible reveal is due at 2.5 seconds, which is frame 150.
        if (i == 60 * 1.5 + 59) {  // just before the collectible reveal
            EXPECT_FALSE(shown("ziridezodObjetos1"));
            EXPECT_FALSE(shown("lunasObjetos0"));
        }
    }
    // The clock stops at 1.5 seconds, yet the later sounds still come at 2.5, 3.5 and 6.0. Steps
    // that waited in game time would never arrive.
    EXPECT_EQ(heard, (std::vector<std::pair<int, std::string>>{{15, "clipUiMenuGameOver"},
                                                               {25, "clipUiZibucito3"},
                                                               {35, "clipUiLunasRandom"},
                                                               {60, "clipUiLunasRecompensa"}}));
    EXPECT_FLOAT_EQ(menu().esperarLunasRandom, 2.0f);
    for (int i = 0; i <= 3; ++i) EXPECT_TRUE(shown("ziridezodObjetos" + std::to_string(i))) << i;
    EXPECT_TRUE(shown("lunasObjetos0"));
    EXPECT_TRUE(shown("lunasObjetos" + std::to_string(menu().lunas)));
    EXPECT_TRUE(shown("multiplicadorLunas"));
    EXPECT_EQ(engine->settings().getInt(claves::ziridezoDcoreMapa(1)), 3);
    auto& anim = *obj("MenuGameOver").getComponent<rt::Animator>();
    EXPECT_EQ(anim.currentStateName(), "Lunas_random");
}

// One row per collectible count. Mark 0 comes on with any collectible and mark n once n are
// collected, so a count of 2 lights marks 0, 1 and 2.
struct Revelado {
    int collectibles;
    std::vector<bool> marks;  // 0..3
    const char* sound;
    const char* multiplier;
    bool badge;
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Reveals : public test::MinijuegoFixture, public ::testing::WithParamInterface<Revelado> {};

TEST_P(Reveals, TheCollectibleMarksAndTheMoonMultiplierFollowTheCount) {
    const Revelado& r = GetParam();
    loadGame();
    playAndLose(20, r.collectibles);  // table 2: its moon reveal comes 1 s after the collectibles
    // 1.5 seconds to the game-over screen and 1 more to the collectible reveal, with 0.05 to
    // spare. The moon draw would replace the last clip a second later.
    seconds(1.5 + 1.05);
    EXPECT_EQ(board().audioInterfaz->lastClip(), r.sound);
    // Brings the total to 6.05 seconds, just past the moon reward at 6.0 for table 2.
    seconds(1.0 + 2.5);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(obj("ziridezodObjetos" + std::to_string(i)).activeSelf(), r.marks[i]) << i;
    EXPECT_EQ(text("textomMultiplicadorLunas"), r.multiplier);
    ASSERT_GE(menu().lunas, 1);  // slot 0 of a table takes only a draw of exactly 0
    EXPECT_EQ(shown("multiplicadorLunas"), r.badge);
    // The multiplier never falls below 1: with no collectible or with one, a single moon is added
    // and the badge stays hidden.
    EXPECT_EQ(zibu().zibuLunas[static_cast<std::size_t>(menu().lunas)], r.collectibles >= 3   ? 3
                                                                        : r.collectibles == 2 ? 2
                                                                                              : 1);
}

INSTANTIATE_TEST_SUITE_P(
    MenuJuego, Reveals,
    ::testing::Values(Revelado{0, {false, false, false, false}, "clipUiSinRecompensas", "x1", false},
                      Revelado{1, {true, true, false, false}, "clipUiZibucito1", "x1", false},
                      Revelado{2, {true, true, true, false}, "clipUiZibucito2", "x2", true},
                      Revelado{3, {true, true, true, true}, "clipUiZibucito3", "x3", true}),
    [](const auto& i) { return "Collectibles" + std::to_string(i.param.collectibles); });

TEST_F(MenuJuegoTest, BelowTheSecondThresholdNoMoonIsDrawnAndTheRewardWaitShowsNothing) {
    loadGame();
    playAndLose(7);
    // At 3.9 seconds the moment at which a moon draw would be heard, 3.5, has passed, but the last
    // clip is still the one from the collectible reveal.
    seconds(1.5 + 2.4);
    EXPECT_EQ(menu().lunas, 0);
    EXPECT_FLOAT_EQ(menu().esperarLunasRandom, 0.0f);
    EXPECT_EQ(zibu().zibuLunas, std::vector<std::int32_t>(6, 0));
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiSinRecompensas");
    seconds(1.0);
    EXPECT_FALSE(shown("lunasObjetos0"));
    EXPECT_EQ(board().audioInterfaz->lastClip(), "clipUiSinRecompensas");
    // Between 5 and 10 points the score is paid once and no moon is drawn.
    EXPECT_EQ(menu().dinero, 7);
}

// A record is replaced only by a strictly higher score: against 12, a score of 12 writes nothing
// and shows no mark. The 0 against 0 row keeps a first game without points from counting as a
// record.
struct RecordCase {
    int stored;
    int score;
    int written;
    bool mark;
};

class Records : public test::MinijuegoFixture, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(Records, RecordsOnlyRise) {
    const RecordCase& c = GetParam();
    loadGame();
    // Stored after loading and before the loss, so the menu has to compare with the settings as
    // they stand when the game ends.
    engine->settings().setInt(claves::highscoreMapa(1), c.stored);
    engine->settings().setInt(claves::ziridezoDcoreMapa(1), 2);
    playAndLose(c.score, 1);
    // Long enough for both the game-over screen at 1.5 seconds and the collectible reveal at 2.5.
    seconds(3.0);
    EXPECT_EQ(engine->settings().getInt(claves::highscoreMapa(1)), c.written);
    EXPECT_EQ(shown("nuevoRecord"), c.mark);
    EXPECT_EQ(engine->settings().getInt(claves::ziridezoDcoreMapa(1)), 2);  // 1 is no new best of 2
}

INSTANTIATE_TEST_SUITE_P(MenuJuego, Records,
                         ::testing::Values(RecordCase{12, 11, 12, false}, RecordCase{12, 12, 12, false},
                                           RecordCase{12, 13, 13, true}, RecordCase{0, 0, 0, false}),
                         [](const auto& i) {
                             return "Stored" + std::to_string(i.param.stored) + "Score" +
                                    std::to_string(i.param.score);
                         });

TEST_F(MenuJuegoTest, DuringPlayFeedingFallsEveryTenSecondsAndHealthRisesWhenFed) {
    loadGame();
    zibu().zibuAlimentacion = 51;
    zibu().zibuSalud = 80;
    play();
    // Drops the lines logged so far, so that the save counts below cover only the feeding steps.
    log.clear();
    seconds(10.0);
    EXPECT_EQ(zibu().zibuAlimentacion, 50);
    // Feeding of exactly 50 still counts as fed, so the tenth health step is paid as well: 80 + 10
    // = 90.
    EXPECT_EQ(zibu().zibuSalud, 90);  // one a second while fed
    seconds(10.0);
    // At 20 s the feeding step comes first: 49 is no longer well fed.
    EXPECT_EQ(zibu().zibuAlimentacion, 49);
    // Nine steps, not ten: those at 11 to 19 seconds find feeding at 50, and the one at 20 finds
    // 49. Swapping the order of the two steps would give 100.
    EXPECT_EQ(zibu().zibuSalud, 99);
    EXPECT_EQ(log.count("Datos guardados Zibu"), 2u);

    // Starving: health pays instead, down to 5 and no further; the save still happens.
    zibu().zibuAlimentacion = 0;
    // One above the floor, so the first feeding step takes a point and the second has nothing left
    // to take.
    zibu().zibuSalud = 6;
    seconds(10.0);
    EXPECT_EQ(zibu().zibuSalud, 5);
    seconds(10.0);
    EXPECT_EQ(zibu().zibuSalud, 5);
    EXPECT_EQ(log.count("Datos guardados Zibu"), 4u);
}

TEST_F(MenuJuegoTest, AfterTheLossTheNeedsRestAndTheFeedingStepStops) {
    loadGame();
    zibu().zibuAlimentacion = 80;
    zibu().zibuSalud = 50;
    playAndLose(3);
    // Health is due to rise every second and the clock runs on for 1.5 seconds after the loss, so
    // an unchanged 50 shows that the loss itself holds the needs, not only the stopped clock.
    seconds(25.0);
    EXPECT_EQ(zibu().zibuAlimentacion, 80);
    EXPECT_EQ(zibu().zibuSalud, 50);
    EXPECT_FALSE(menu().isRoutineRunning("DescontarAlimentacion"));
    // The two routines end differently: the feeding one finishes, while the health one keeps
    // running without changing anything.
    EXPECT_TRUE(menu().isRoutineRunning("AumentarSalud"));
}

TEST_F(MenuJuegoTest, RestartReloadsTheMinigameAtOnceAndHomeGoesThroughTheTransition) {
    loadGame();
    playAndLose(12, 1);
    seconds(2.0);
    // Changed on purpose, so the check after the reload can tell a restored gravity from one that
    // was never touched.
    engine->subsystem<rt::Physics>().setGravity({0, 5, 0});
    ASSERT_TRUE(click("EscenaReiniciar"));
    frames(2);
    EXPECT_EQ(scene().name(), kEscenaJuego1);
    EXPECT_EQ(menu().puntajeLocal, 0);
    EXPECT_EQ(menu().zibucitoLocal, 0);
    EXPECT_EQ(menu().dinero, 0);
    EXPECT_FALSE(menu().perder);
    EXPECT_TRUE(shown("uiTutoriales0"));
    EXPECT_EQ(engine->clock().timeScale, 0.0);
    EXPECT_EQ(engine->subsystem<rt::Physics>().gravity(), glm::vec3(0, -9.81f, 0));

    // Changed again because the restart has just restored it; leaving for home must restore it
    // too.
    engine->subsystem<rt::Physics>().setGravity({0, 5, 0});
    ASSERT_TRUE(click("EscenaPrincipal"));
    frames(1);
    EXPECT_EQ(scene().name(), kEscenaTransicion);
    // The transition scene is loaded first and the real destination waits in this static field.
    EXPECT_EQ(CargadorNivel::seleccionNivel, kEscenaPrincipal);
    EXPECT_EQ(engine->subsystem<rt::Physics>().gravity(), glm::vec3(0, -9.81f, 0));
}

}  // namespace
