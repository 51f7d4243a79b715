#include <gtest/gtest.h>

#include <functional>

#include "platform/ui/UISystem.hpp"
#include "shared/DisposicionUI.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

constexpr const char* kFrase = "Una frase bastante larga para su caja";

// A label filling a panel of a 1920x1080 canvas, its text fitted to it; a second panel beside it.
class AjusteTextoTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<rt::Canvas>();
            auto panel = [&](const char* nombre, float ancho) -> rt::SceneObject& {
                auto& p = canvas.addChild(nombre);
                auto& r = p.addComponent<rt::RectUI>();
                // Stretched across the canvas less 1320 units: 600 wide on a 16:9 screen.
                r.anchorMin = {0.0f, 0.5f};
                r.anchorMax = {1.0f, 0.5f};
                r.sizeDelta = {ancho - 1920.0f, 60.0f};
                return p;
            };
            auto& label = panel("Panel", 600.0f).addChild("Label");
            panel("Otro", 250.0f);
            label.addComponent<rt::RectUI>(rt::RectUI::stretch());
            auto& texto = label.addComponent<rt::Text>();
            texto.text = kFrase;
            auto& ajuste = label.addComponent<AjusteTexto>();
            ajuste.maximo = 40.0f;
            ajuste.minimo = 8.0f;
            ajuste.texto = &texto;
        });
        engine->loadInitialScene("S");
        frames(2);
    }
    rt::SceneObject& obj(const char* n) { return *engine->activeScene()->find(n); }
    float tamano() { return obj("Label").getComponent<rt::Text>()->fontSize; }
    static float cabe(float w, float h) { return AjusteTexto::tamanoQueCabe(kFrase, w, h, 40.0f, 8.0f); }
};

struct CambioCase {
    const char* name;
    std::function<void(rt::Scene&, rt::Engine&)> cambio;
    float ancho, alto;  // the label's box afterwards, in canvas units
};

class CambioDeCaja : public AjusteTextoTest, public ::testing::WithParamInterface<CambioCase> {};

// Whatever resizes the box (an animation of it or of a parent, the screen, a new parent), the text
// is fitted again to the new box within half a second; a box left alone keeps its size.
TEST_P(CambioDeCaja, TheTextIsFittedToTheNewBox) {
    const CambioCase& c = GetParam();
    const float antes = cabe(600.0f, 60.0f);
    EXPECT_EQ(tamano(), antes);
    if (c.ancho != 600.0f || c.alto != 60.0f) {
        ASSERT_NE(cabe(c.ancho, c.alto), antes) << "the case shows no refit";
    }
    c.cambio(*engine->activeScene(), *engine);
    frames(31);
    EXPECT_EQ(tamano(), cabe(c.ancho, c.alto));
}

rt::RectUI& rect(rt::Scene& s, const char* n) { return *s.find(n)->getComponent<rt::RectUI>(); }

INSTANTIATE_TEST_SUITE_P(
    AjusteTexto, CambioDeCaja,
    ::testing::Values(
        CambioCase{"NothingChanges", [](rt::Scene&, rt::Engine&) {}, 600.0f, 60.0f},
        CambioCase{"ParentResized", [](rt::Scene& s, rt::Engine&) { rect(s, "Panel").sizeDelta.x -= 350.0f; },
                   250.0f, 60.0f},
        CambioCase{"OwnBoxResized",
                   [](rt::Scene& s, rt::Engine&) { rect(s, "Label").sizeDelta = {-400.0f, 0.0f}; }, 200.0f,
                   60.0f},
        CambioCase{"WiderScreen", [](rt::Scene&, rt::Engine& e) { e.setScreenSize(2560, 720); }, 2520.0f, 60.0f},
        CambioCase{"MovedUnderAnotherPanel",
                   [](rt::Scene& s, rt::Engine&) { s.find("Label")->setParent(s.find("Otro"), false); }, 250.0f,
                   60.0f}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
