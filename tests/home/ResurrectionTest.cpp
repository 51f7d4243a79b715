/*
 * Checks reviving a dead pet by holding the buy button: the prices, the one-second hold, the
 * draining of an early release and the refusal for a living pet. The kill helper sets the pet's
 * health to zero with given stars and moons and opens the panel through its button; hold presses,
 * lets time pass and releases. The bar moves only as frames run, so progress is reckoned in
 * sixtieths of a second.
 */
#include "home/ControladorUIMenuPrincipal.hpp"
#include "home/ControladorUIResureccion.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class ResurrectionTest : public test::HomeFixture {
  protected:
    void SetUp() override { loadHome(); }
    ControladorUIResureccion& resu() { return get<ControladorUIResureccion>(); }
    void kill(int stars, std::vector<std::int32_t> moons) {
        zibu().zibuSalud = 0;
        zibu().zibuDinero = stars;
        zibu().zibuLunas = std::move(moons);
        // The revive button appears only once the pet has derived its death and the menu has read
        // it, hence two frames before the click.
        frames(2);
        ASSERT_TRUE(click("BotonResurreccion"));
        frames(1);
    }
    void hold(double seconds) {
        ui().press(obj("ClicComprar1"));
        // The parameter hides the fixture's method of the same name, so the call needs this.
        this->seconds(seconds);
        ui().release(obj("ClicComprar1"));
    }
};

TEST_F(ResurrectionTest, PricesAreHalfOfTheStarsAndOfTheLargestPile) {
    // Halves are rounded down. In the first case the largest pile is 9, first found at grade 2, so
    // 4 moons go and 5 stay, and of 7 stars 3 go and 4 stay. A single star or moon halves to 0,
    // which makes the third case free.
    struct Case {
        int stars;
        std::vector<std::int32_t> moons;
        int grade, moonPrice, starPrice;
        std::vector<std::int32_t> after;
        int starsAfter;
    } cases[] = {
        {7, {0, 5, 9, 9, 0, 1}, 2, 4, 3, {0, 5, 5, 9, 0, 1}, 4},      // ties go to the lowest grade
        {10, {0, 0, 0, 0, 0, 0}, 0, 0, 5, {0, 0, 0, 0, 0, 0}, 5},     // no moons: grade 0, nothing taken
        {1, {0, 0, 0, 1, 0, 0}, 3, 0, 0, {0, 0, 0, 1, 0, 0}, 1},      // free
        {100, {6, 2, 0, 0, 0, 6}, 0, 3, 50, {3, 2, 0, 0, 0, 6}, 50},  // grade 0 wins a tie with grade 5
    };
    for (const auto& c : cases) {
        // Each case pays and revives, so the next one needs a fresh scene.
        makeEngine();
        loadHome();
        kill(c.stars, c.moons);
        EXPECT_EQ(resu().seleccionLunas, c.grade);
        EXPECT_EQ(resu().precioLunas, c.moonPrice);
        EXPECT_EQ(resu().precioEstrellas, c.starPrice);
        EXPECT_EQ(text("precio1Lunas"), std::to_string(c.moonPrice));
        for (int g = 0; g < 6; ++g)
            EXPECT_EQ(obj("UILunas" + std::to_string(g)).activeSelf(), g == c.grade) << g;
        hold(1.0);
        EXPECT_EQ(zibu().zibuLunas, c.after);
        EXPECT_EQ(zibu().zibuDinero, c.starsAfter);
        // Health and food come back to the same 15 and 30 whatever was paid.
        EXPECT_EQ(zibu().zibuSalud, 15);
        EXPECT_EQ(zibu().zibuAlimentacion, 30);
    }
}

TEST_F(ResurrectionTest, AFullSecondOfHoldingRevivesThenTheMenuComesBack) {
    kill(7, {0, 0, 0, 0, 0, 0});
    ui().press(obj("ClicComprar1"));
    EXPECT_EQ(interfaceClip(), "clipUiComprando");
    // One frame short of the full second: the bar stands at 59/60 and nothing has been bought. The
    // next frame completes it.
    seconds(59.0 / 60.0);
    EXPECT_EQ(zibu().zibuSalud, 0);
    EXPECT_NEAR(obj("botonCompraPresionado1").getComponent<rt::Image>()->fillAmount(), 59.0f / 60.0f, 1e-4f);
    frames(1);
    EXPECT_EQ(zibu().zibuSalud, 15);
    EXPECT_EQ(zibu().zibuAlimentacion, 30);
    EXPECT_EQ(interfaceClip(), "clipUiCompraConfirmada");
    EXPECT_FALSE(resu().comprando1);
    EXPECT_DOUBLE_EQ(resu().barraCompra1, 0.0);
    EXPECT_FALSE(log.contains("Datos guardados Zibu"));  // the next feeding step saves it
    // The panel is still up 0.45 seconds after the purchase and gone by 0.55, so the confirmation
    // can be seen before the menu returns.
    seconds(0.45);
    EXPECT_TRUE(shown("interfazResurrecion"));
    seconds(0.1);
    EXPECT_TRUE(shown("interfazMenuPrincipal"));
    EXPECT_EQ(interfaceClip(), "clipUiCerrar");
    // The pet works out from its new health that it is no longer dead, which takes another frame.
    frames(1);
    EXPECT_FALSE(zibu().zibuMuerte);
}

TEST_F(ResurrectionTest, ReleasingEarlyDrainsTheBarTenTimesFaster) {
    kill(7, {0, 0, 0, 0, 0, 0});
    hold(0.6);
    EXPECT_EQ(get<ControladorSonidoPrincipal>().audioInterfaz->isPlaying(), false);  // release stops it
    EXPECT_NEAR(resu().barraCompra1, 0.6, 1e-9);
    // Draining takes 10/60 of a second off the bar per frame, so three frames take 0.5 and leave
    // 0.1. The fourth would pass zero and stops there.
    frames(3);
    EXPECT_NEAR(resu().barraCompra1, 0.1, 1e-9);
    frames(1);
    EXPECT_DOUBLE_EQ(resu().barraCompra1, 0.0);
    frames(1);
    EXPECT_DOUBLE_EQ(resu().barraCompra1, 0.0);
    EXPECT_EQ(zibu().zibuSalud, 0);
}

TEST_F(ResurrectionTest, AFullHoldOnALivingPetIsARefusedPurchase) {
    zibu().zibuDinero = 40;
    get<ControladorUIMenuPrincipal>().BotonResurreccion();  // its button shows only for a dead pet
    hold(1.0);
    EXPECT_EQ(interfaceClip(), "clipUiCompraFallida");
    // A refusal takes nothing: half of 40 would have been 20 stars.
    EXPECT_EQ(zibu().zibuDinero, 40);
    EXPECT_EQ(zibu().zibuSalud, 100);
}

}  // namespace
