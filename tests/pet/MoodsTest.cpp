/*
 * Writes the pet's needs straight into its fields, runs frames and checks what follows in the
 * animator's bools, the bubble objects and the sleep flag. The bubble and sleep tests carry state
 * from one step to the next, so their steps only work in the order given. The idle test instead
 * builds a new engine for each gate and moves the time stamp back to skip the wait.
 */
#include "tests/pet/PetFixture.hpp"

using namespace zibu;

namespace {

class MoodsTest : public test::PetFixture {
  protected:
    // The frame at the end lets the components react to the new values; checks made before it
    // would still see the previous mood.
    void needs(int s, int a, int e) {
        zibu().zibuSalud = s;
        zibu().zibuAlimentacion = a;
        zibu().zibuEstamina = e;
        frames(1);
    }
    // Joins the names of the set bools in argument order. Comparing with a single name therefore
    // also proves the rest are off: two at once would give "Feliz,Neutral".
    std::string trueOf(std::initializer_list<const char*> bools) {
        std::string out;
        for (const char* b : bools)
            if (animator().getBool(b)) out += std::string(out.empty() ? "" : ",") + b;
        return out;
    }
};

TEST_F(MoodsTest, ExpressionAndBodyStateFollowTheirTablesAtTheBandEdges) {
    struct Case {
        int s, a;
        const char *expression, *body;
    } cases[] = {
        {95, 95, "Feliz", "Salud_Excelente"},
        {95, 94, "Neutral", "Salud_Excelente"},
        {95, 19, "Enojada", "Salud_Excelente"},
        {94, 100, "Neutral", "Salud_Excelente"},
        {90, 19, "Enojada", "Salud_Excelente"},
        {89, 50, "Neutral", "Salud_Normal"},
        {50, 49, "Enojada", "Salud_Normal"},
        {49, 50, "Neutral", "Salud_Regular"},
        {20, 20, "Enojada", "Salud_Regular"},
        {20, 19, "Triste", "Salud_Regular"},
        {19, 100, "Triste", "Salud_Baja"},
        {1, 0, "Triste", "Salud_Baja"},
        {0, 80, "Muerte", "Muerte"},
    };
    // Stamina stays at 50 so that only health and food choose the row. At health 95, food 95 gives
    // Feliz, 94 Neutral and 19 Enojada.
    for (const auto& c : cases) {
        needs(c.s, c.a, 50);
        EXPECT_EQ(trueOf({"Feliz", "Neutral", "Enojada", "Triste", "Muerte"}), c.expression)
            << c.s << "/" << c.a;
        EXPECT_EQ(trueOf({"Salud_Excelente", "Salud_Normal", "Salud_Regular", "Salud_Baja", "Muerte"}),
                  c.body)
            << c.s << "/" << c.a;
    }
    // Layer 3 reaches the expression state the bools ask for.
    needs(100, 100, 50);
    frames(2);
    EXPECT_EQ(animator().currentStateName(3), "Expresion_Feliz");
    needs(0, 100, 50);
    frames(2);
    EXPECT_EQ(animator().currentStateName(3), "Expresion_Muerta");
}

TEST_F(MoodsTest, SickAndHungryBubblesHoldTheirStateInTheMiddleBands) {
    auto& e = expresiones();
    // The result depends on the direction of travel. Sick comes on at 10, still holds at 19 and
    // clears at 20, yet 11 reached from 25 leaves it off. Hungry comes on at 20, holds at 59 and
    // clears at 60.
    struct Step {
        int s, a;
        bool sick, hungry;
    } steps[] = {
        {25, 70, false, false}, {11, 70, false, false}, {10, 70, true, false}, {19, 70, true, false},
        {20, 70, false, false}, {50, 20, false, true},  {50, 59, false, true}, {50, 60, false, false},
        {50, 21, false, false}, {50, 20, false, true},  {0, 5, false, false},
    };
    for (const auto& st : steps) {
        needs(st.s, st.a, 50);
        EXPECT_EQ(e.particulaSalud->activeSelf(), st.sick) << st.s;
        EXPECT_EQ(e.particulaHambre->activeSelf(), st.hungry) << st.a;
    }
    needs(50, 50, 10);
    EXPECT_TRUE(e.particulaSueno->activeSelf());
    needs(0, 50, 10);  // a dead pet shows no bubble
    EXPECT_FALSE(e.particulaSueno->activeSelf());
}

TEST_F(MoodsTest, AnExhaustedPetFallsAsleepAndSleepsOnAtFullStamina) {
    auto& e = expresiones();
    needs(100, 100, 0);
    EXPECT_TRUE(zibu().dormir);
    EXPECT_TRUE(animator().getBool("Dormir"));
    EXPECT_TRUE(e.particulaDormir->activeSelf());
    // Full stamina takes the bubble away but does not wake the pet.
    needs(100, 100, 100);
    EXPECT_TRUE(zibu().dormir);
    EXPECT_FALSE(e.particulaDormir->activeSelf());
    needs(0, 100, 100);  // death ends sleep
    EXPECT_FALSE(zibu().dormir);
    EXPECT_FALSE(animator().getBool("Dormir"));
}

TEST_F(MoodsTest, TheIdleAnimationComesAfter30QuietSecondsOnlyWhenAllowed) {
    struct Gate {
        const char* name;
        std::function<void()> block;
    } gates[] = {
        {"menu hidden", [&] { click("BotonInfo"); }},
        {"asleep", [&] { zibu().dormir = true; }},
        {"ill", [&] { zibu().zibuSalud = 10; }},
        {"tired", [&] { zibu().zibuEstamina = 10; }},
        {"strikes closed", [&] { contacto().permitirGolpe = false; }},
    };
    for (const auto& g : gates) {
        makeEngine();
        loadHome();
        g.block();
        // The stamp lies 31 s back, past the 30 s wait, so only the gate can hold the animation
        // off.
        expresiones().GuardarTiempo(engine->clock().time - 31.0);
        frames(2);
        EXPECT_FALSE(expresiones().ValAnimEstado()) << g.name;
    }
    makeEngine();
    loadHome();
    auto& fresh = expresiones();
    // 29.0 s is still too early; 1.1 s more makes 30.1 s.
    seconds(29.0);
    EXPECT_FALSE(fresh.ValAnimEstado());
    seconds(1.1);
    EXPECT_TRUE(fresh.ValAnimEstado());
    EXPECT_FALSE(contacto().permitirGolpe);
    const std::string clip = get<ControladorSonidoPrincipal>().audioVoces->lastClip();
    EXPECT_EQ(clip.rfind("clipVocesEstado_", 0), 0u) << clip;
    seconds(5.0);
    EXPECT_FALSE(fresh.ValAnimEstado());
    EXPECT_TRUE(contacto().permitirGolpe);
}

}  // namespace
