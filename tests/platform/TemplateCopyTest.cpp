#include <gtest/gtest.h>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// A component that links objects and components: some inside its template, some outside it.
class Enlaces : public rt::ComponentOf<Enlaces> {
  public:
    ZIBU_COMPONENT(Enlaces)
    rt::SceneObject* hijo = nullptr;      // a child of the template
    rt::SceneObject* nieto = nullptr;     // deeper in the template
    rt::SceneObject* fuera = nullptr;     // an object outside the template
    rt::SceneObject* raiz = nullptr;      // the template's own root
    Enlaces* hermano = nullptr;           // another component of the template
    Enlaces* externo = nullptr;           // a component outside it
    std::vector<rt::SceneObject*> lista;  // mixed
    rt::SceneObject* vistoEnAwake = nullptr;

    void awake() override { vistoEnAwake = hijo; }
    void relinkCopy(const rt::CopyMap& m) override {
        m.relink(hijo);
        m.relink(nieto);
        m.relink(fuera);
        m.relink(raiz);
        m.relink(hermano);
        m.relink(externo);
        m.relink(lista);
    }
};

class TemplateCopyTest : public test::EngineFixture {};

TEST_F(TemplateCopyTest, ACopyLinksItsOwnPartsAndKeepsOutsideLinks) {
    engine->registerScene("S", [](rt::Scene& s) {
        auto& externoObj = s.createObject("Externo");
        auto& externo = externoObj.addComponent<Enlaces>();
        auto& plantilla = s.createObject("Plantilla");
        auto& hijo = plantilla.addChild("Hijo");
        auto& nieto = hijo.addChild("Nieto");
        auto& a = plantilla.addComponent<Enlaces>();
        auto& b = nieto.addComponent<Enlaces>();
        a.hijo = &hijo;
        a.nieto = &nieto;
        a.fuera = &externoObj;
        a.raiz = &plantilla;
        a.hermano = &b;
        a.externo = &externo;
        a.lista = {&nieto, &externoObj, nullptr};
        b.hermano = &a;
        b.raiz = &plantilla;
        plantilla.setActive(false);
    });
    ASSERT_TRUE(engine->loadInitialScene("S"));
    auto& scene = *engine->activeScene();
    auto& plantilla = *scene.find("Plantilla");
    auto& externoObj = *scene.find("Externo");

    auto& copia = scene.instantiate(plantilla);
    copia.setActive(true);
    auto* a = copia.getComponent<Enlaces>();
    auto* b = copia.child("Hijo/Nieto")->getComponent<Enlaces>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->hijo, copia.child("Hijo"));
    EXPECT_EQ(a->nieto, copia.child("Hijo/Nieto"));
    EXPECT_EQ(a->raiz, &copia);
    EXPECT_EQ(a->hermano, b);
    EXPECT_EQ(b->hermano, a);
    EXPECT_EQ(b->raiz, &copia);
    // Links out of the template stay, nulls stay null.
    EXPECT_EQ(a->fuera, &externoObj);
    EXPECT_EQ(a->externo, externoObj.getComponent<Enlaces>());
    EXPECT_EQ(a->lista, (std::vector<rt::SceneObject*>{copia.child("Hijo/Nieto"), &externoObj, nullptr}));
    EXPECT_EQ(b->hijo, nullptr);
    // The links are in place before the copy's first hook.
    EXPECT_EQ(a->vistoEnAwake, copia.child("Hijo"));

    // The template itself is untouched, and a copy of a copy links into the newest one.
    auto* original = plantilla.getComponent<Enlaces>();
    EXPECT_EQ(original->hijo, plantilla.child("Hijo"));
    auto& segunda = scene.instantiate(copia);
    EXPECT_EQ(segunda.getComponent<Enlaces>()->hijo, segunda.child("Hijo"));
    EXPECT_EQ(segunda.getComponent<Enlaces>()->hermano, segunda.child("Hijo/Nieto")->getComponent<Enlaces>());
}

}  // namespace
