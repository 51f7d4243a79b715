/*
 * Checks that the status corner mirrors the pet's needs and money, and that the shop's buy button
 * tells when the money is too little. The tests write the pet's fields directly, run a frame or
 * two and read the controls.
 */
#include "core/ControladorChZibu.hpp"
#include "tests/home/HomeFixture.hpp"

using namespace zibu;

namespace {

class StatusCornerTest : public test::HomeFixture {
  protected:
    void SetUp() override { loadHome(); }
    float fill(const std::string& fila) {
        // The bar is found by its path below the row, since the rows share the same inner names. A
        // missing bar returns -1, which matches no expected fill, instead of following a null
        // pointer.
        auto* barra = obj(fila).child("BarraFondo/Barra");
        EXPECT_NE(barra, nullptr) << fila;
        return barra ? barra->getComponent<rt::Image>()->fillAmount() : -1.0f;
    }
};

TEST_F(StatusCornerTest, TheNeedsAndTheMoneyFollowThePetEveryFrame) {
    EXPECT_TRUE(shown("estadoPrincipal"));
    zibu().zibuEstamina = 10;
    zibu().zibuSalud = 55;
    zibu().zibuAlimentacion = 100;
    zibu().zibuDinero = 77;
    // Each grade from 1 to 5 holds its own number, so a label tied to the wrong grade shows a
    // wrong count.
    zibu().zibuLunas = {9, 1, 2, 3, 4, 5};
    frames(1);
    EXPECT_FLOAT_EQ(fill("estadoEnergia"), 0.10f);
    EXPECT_FLOAT_EQ(fill("estadoSalud"), 0.55f);
    EXPECT_FLOAT_EQ(fill("estadoHambre"), 1.0f);
    EXPECT_EQ(text("estadoTextoEstrellas"), "77");
    for (int g = 1; g <= 5; ++g) {
        EXPECT_EQ(text("estadoTextoLuna" + std::to_string(g)), std::to_string(g));
        // Each grade is told by its numeral, not by its colour alone.
        EXPECT_EQ(obj("estadoLuna" + std::to_string(g)).child("Grado")->getComponent<rt::Text>()->text,
                  std::to_string(g));
    }
}

TEST_F(StatusCornerTest, ABuyThatCannotBePaidIsDimmedAndSaysWhatIsMissing) {
    zibu().zibuDinero = 2;
    ASSERT_TRUE(click("BotonTienda"));
    ASSERT_TRUE(click("MenuTiendaBotonSeccionAlimentos"));
    frames(2);
    // The first food offered costs 5 stars.
    EXPECT_FALSE(shown("ayudaComprar"));
    ASSERT_TRUE(shown("faltaComprar"));
    const std::string falta = text("faltaComprar");
    // The test sets no language, so either wording is accepted. With 2 stars against a price of 5,
    // 3 are missing.
    EXPECT_TRUE(falta == "Te faltan 3 estrellas" || falta == "3 more stars needed") << falta;
    const glm::vec4 apagado = obj("botonComprar").getComponent<rt::Image>()->color;
    // Exactly the price is enough: the hint replaces the warning and the button loses its dimmed
    // colour.
    zibu().zibuDinero = 5;
    frames(1);
    EXPECT_TRUE(shown("ayudaComprar"));
    EXPECT_FALSE(shown("faltaComprar"));
    EXPECT_NE(obj("botonComprar").getComponent<rt::Image>()->color, apagado);
}

}  // namespace
