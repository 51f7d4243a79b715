#include "platform/anim/ParticleEffect.hpp"
#include "shop/CelebracionCompra.hpp"
#include "tests/shop/ShopFixture.hpp"

using namespace zibu;

namespace {

// A purchase is celebrated at the preview: stars and confetti fly and a fanfare plays on its own
// channel, once per purchase; a refused one is not.
class CelebrationTest : public test::ShopFixture {
  protected:
    CelebracionCompra& fiesta() {
        CelebracionCompra* c = nullptr;
        engine->activeScene()->forEachObject([&](rt::SceneObject& o) {
            if (!c) c = o.getComponent<CelebracionCompra>();
        });
        EXPECT_NE(c, nullptr);
        return *c;
    }
    void comprar() {
        presionar();
        frames(61);
        soltar();
        frames(1);
    }
};

TEST_F(CelebrationTest, EachPurchaseIsCelebratedOnceWithParticlesAndAFanfare) {
    abrir();
    pestana("MenuTiendaBotonSeccionAlimentos");
    catalogo().alimentoSeleccion = 1;
    zibu().zibuDinero = 1000;
    frames(1);
    auto& c = fiesta();
    ASSERT_TRUE(c.estrellas && c.confeti && c.audio);
    const auto sonadas = c.audio->playCount();

    comprar();
    EXPECT_EQ(c.celebraciones(), 1);
    EXPECT_GT(c.estrellas->particleCount(), 0);
    EXPECT_GT(c.confeti->particleCount(), 0);
    EXPECT_EQ(c.audio->lastClip(), "clipUiCelebracionCompra");
    EXPECT_EQ(c.audio->playCount(), sonadas + 1);
    // The confirmation on the interface channel is not cut by it.
    EXPECT_EQ(interfaceClip(), "clipUiCompraConfirmada");
    // Round the food preview, which is the one shown.
    const auto* comida = obj("AlimentoPreview").parent();
    EXPECT_LT(glm::length(c.gameObject().worldPosition() - comida->worldPosition()), 2.0f);

    // Held on after the purchase: nothing more; the bursts die out.
    presionar();
    frames(40);
    EXPECT_EQ(c.celebraciones(), 1);
    soltar();
    frames(120);
    EXPECT_EQ(c.estrellas->particleCount(), 0);

    comprar();
    EXPECT_EQ(c.celebraciones(), 2);
    EXPECT_EQ(c.audio->playCount(), sonadas + 2);

    // Not enough stars: refused, not celebrated.
    zibu().zibuDinero = 0;
    frames(1);
    comprar();
    EXPECT_EQ(c.celebraciones(), 2);
    EXPECT_EQ(c.audio->playCount(), sonadas + 2);
}

}  // namespace
