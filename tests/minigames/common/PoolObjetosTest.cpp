#include "minigames/common/PoolObjetos.hpp"

#include <gtest/gtest.h>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

namespace zibu::test {
namespace {

// A spawner's fields, as the minigames' spawners hold them, with a pool view over them.
struct Campos {
    std::deque<rt::SceneObject*> lista;
    int enJuego = 0;
    float temporizador = 0.0f;
    std::size_t copias = 0;
    PoolObjetos pool(int limite) { return {lista, enJuego, limite, temporizador, copias}; }
};

class PoolObjetosTest : public EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) { s.createObject("Plantilla").setActive(false); });
        ASSERT_TRUE(engine->loadInitialScene("S"));
    }
    rt::Scene& escena() { return *engine->activeScene(); }
    // One spawn as the spawners do it: the oldest free object, else a copy; shown.
    rt::SceneObject& sacar(PoolObjetos p) {
        rt::SceneObject* o = p.tomar();
        if (!o) o = &p.copiar(escena(), *escena().find("Plantilla"));
        o->setActive(true);
        p.contar();
        return *o;
    }
};

TEST_F(PoolObjetosTest, CopiesOnlyWhileEmptyAndReusesTheOldestFirst) {
    Campos c;
    auto& a = sacar(c.pool(5));
    auto& b = sacar(c.pool(5));
    auto& d = sacar(c.pool(5));
    EXPECT_EQ(c.copias, 3u);
    EXPECT_EQ(c.enJuego, 3);
    c.pool(5).devolver(b);
    c.pool(5).devolver(a);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_EQ(c.enJuego, 1);
    EXPECT_EQ(c.lista, (std::deque<rt::SceneObject*>{&b, &a}));
    // First in, first out: b went back first, so it comes out first; no copy while any is free.
    EXPECT_EQ(&sacar(c.pool(5)), &b);
    EXPECT_EQ(&sacar(c.pool(5)), &a);
    EXPECT_EQ(c.copias, 3u);
    EXPECT_NE(&sacar(c.pool(5)), &d);
    EXPECT_EQ(c.copias, 4u);
    // Nothing is ever destroyed: every copy is still in the scene.
    int enEscena = 0;
    escena().forEachObject([&](rt::SceneObject& o) { enEscena += o.name() == "Plantilla" ? 1 : 0; });
    EXPECT_EQ(enEscena, 5);
}

TEST_F(PoolObjetosTest, TheTimerGathersGameTimeAndASpawnWaitsAtTheLimit) {
    Campos c;
    auto p = c.pool(2);
    EXPECT_FALSE(p.avanzar(0.3f, 0.5f));
    EXPECT_TRUE(p.avanzar(0.2f, 0.5f));  // exactly the interval counts
    sacar(c.pool(2));
    EXPECT_FLOAT_EQ(c.temporizador, 0.0f);  // reset at the spawn
    EXPECT_FALSE(c.pool(2).avanzar(0.4f, 0.5f));
    EXPECT_TRUE(c.pool(2).avanzar(0.4f, 0.5f));
    auto& ultimo = sacar(c.pool(2));
    // At the limit the timer goes on, but no spawn is due until one comes back.
    EXPECT_TRUE(c.pool(2).lleno());
    EXPECT_FALSE(c.pool(2).avanzar(5.0f, 0.5f));
    EXPECT_FLOAT_EQ(c.temporizador, 5.0f);
    c.pool(2).devolver(ultimo);
    EXPECT_TRUE(c.pool(2).avanzar(0.0f, 0.5f));
}

}  // namespace
}  // namespace zibu::test
