/*
 * Checks how feeding, health and stamina change as time passes in the real home scene. The load
 * helper writes the needs before the first frame, because the timers start in that frame; the
 * tests then advance the engine by seconds and compare the fields. Saves are followed through the
 * log, which gets one message for each 20-second feeding step.
 */
#include <gtest/gtest.h>

#include "app/EscenaPrincipal.hpp"
#include "home/VerificarCinematicaInicial.hpp"
#include "core/ControladorChZibu.hpp"
#include "core/NombresEscenas.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// The real home scene with the pet set to a case's needs before the timers start.
class NeedTimersTest : public test::EngineFixture {
  protected:
    // The reference points into the scene just loaded, so take a new one after makeEngine.
    ControladorChZibu& load(int salud, int alimentacion, int estamina, bool dormir = false) {
        registrarEscenaPrincipal(*engine);
        engine->subsystem<CinematicaDeLaPartida>().cinematica = false;  // as after the opening cinematic
        EXPECT_TRUE(engine->loadInitialScene(kEscenaPrincipal));
        auto& z = *engine->activeScene()->findFirst<ControladorChZibu>();
        z.zibuSalud = salud;
        z.zibuAlimentacion = alimentacion;
        z.zibuEstamina = estamina;
        z.dormir = dormir;
        frames(1);  // the home menu starts its timers here
        // Cleared last, so messages from loading and from the first frame are not counted by the
        // tests.
        log.clear();
        return z;
    }
};

TEST_F(NeedTimersTest, FeedingFallsEvery20SecondsThenHealthFallsOnceItIsEmpty) {
    auto& z = load(100, 1, 100);
    // Stops just short of the first step; the 0.1 seconds that follow complete it.
    seconds(19.9);
    EXPECT_EQ(z.zibuAlimentacion, 1);
    seconds(0.1);
    EXPECT_EQ(z.zibuAlimentacion, 0);
    EXPECT_EQ(z.zibuSalud, 100);
    // Twenty seconds after the food ran out, health has lost one point. The two saves are the
    // steps at 20 and 40 seconds.
    seconds(20.0);
    EXPECT_EQ(z.zibuSalud, 99);
    EXPECT_EQ(log.count("Datos guardados Zibu"), 2u);
}

TEST_F(NeedTimersTest, TheTimersFollowTheirRulesPerCase) {
    // Expected values follow from the length of the run. In 60 seconds awake there are three
    // feeding steps, 100 to 97, and ten stamina steps, 100 to 90. In 40 seconds asleep stamina
    // gains 40, from 50 to 90. Healing from 95 for 10 seconds would give 105 but stops at 100.
    struct Case {
        const char* name;
        int salud, alimentacion, estamina;
        bool dormir, cinematica;
        double segundos;
        int saludDespues, alimentacionDespues, estaminaDespues;
    } cases[] = {
        {"asleep and starving: nothing changes", 40, 0, 50, true, false, 40.0, 40, 0, 90},
        {"well fed heals one a second up to 100", 95, 50, 100, false, false, 10.0, 100, 50, 99},
        {"dead pet with food stays dead", 0, 80, 30, false, false, 30.0, 0, 79, 30},
        {"asleep at full stamina stays full", 100, 100, 100, true, false, 30.0, 100, 100, 100},
        {"stamina falls every 6 s while awake", 100, 100, 100, false, false, 60.0, 100, 97, 90},
        {"stamina returns one a second asleep", 100, 100, 10, true, false, 5.0, 100, 100, 15},
        {"the cinematic freezes every need", 50, 10, 50, false, true, 60.0, 50, 10, 50},
    };
    for (const auto& c : cases) {
        // A new engine for each case keeps timers and log messages of the previous one out of it.
        makeEngine();
        auto& z = load(c.salud, c.alimentacion, c.estamina, c.dormir);
        // Set once the timers are running, so the last case shows that they heed the flag at each
        // step, not just at the start.
        z.cinematicaActiva = c.cinematica;
        // The expected number of saves is the count of whole feeding steps, as the cast drops the
        // fraction: 10 seconds give 0, 30 give 1 and 60 give 3.
        seconds(c.segundos);
        EXPECT_EQ(z.zibuSalud, c.saludDespues) << c.name;
        EXPECT_EQ(z.zibuAlimentacion, c.alimentacionDespues) << c.name;
        EXPECT_EQ(z.zibuEstamina, c.estaminaDespues) << c.name;
        // The feeding timer saves at every step, asleep or in the cinematic too.
        EXPECT_EQ(log.count("Datos guardados Zibu"), static_cast<std::size_t>(c.segundos / 20.0)) << c.name;
        EXPECT_TRUE(z.dormir == c.dormir) << c.name;
    }
}

TEST_F(NeedTimersTest, HealingAndRestingAreLogged) {
    auto& z = load(98, 60, 98, true);
    seconds(1.0);
    EXPECT_EQ(z.zibuSalud, 99);
    EXPECT_EQ(z.zibuEstamina, 99);
    EXPECT_EQ(log.count("Aumentando Salud"), 1u);
    EXPECT_EQ(log.count("Aumentando Estamina"), 1u);
}

TEST_F(NeedTimersTest, AStoppedGameClockDoesNotSlowTheTimers) {
    auto& z = load(100, 100, 100);
    // With the scale at zero game time stands still, yet the results equal those of a normal
    // minute, so these timers must not be moved to the scaled clock.
    engine->clock().timeScale = 0.0;
    seconds(60.0);
    EXPECT_EQ(z.zibuAlimentacion, 97);
    EXPECT_EQ(z.zibuEstamina, 90);
}

}  // namespace
