/*
 * Checks when generated meshes are made, shared and dropped as scenes change. The fixture
 * registers scenes that the tests load by name, and a mesh is made only when a renderer is asked
 * for one after a frame. The tests watch meshes through weak pointers, so that watching does not
 * keep them alive, and keep plain copies of the data to compare with what is built when a scene
 * returns.
 */
#include <gtest/gtest.h>

#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// Two scenes sharing one mesh, each with one of its own; every frame "draws" them (asks each
// renderer for its mesh), as the window does after each frame.
class MeshLibraryTest : public test::EngineFixture {
  protected:
    MeshLibraryTest() {
        // The returned builder holds its own copy of the description, because it runs when the
        // scene is loaded, after this constructor has ended. The shared description is static and
        // needs no capture.
        auto scene = [](rt::MeshDesc own) {
            return [own](rt::Scene& s) {
                s.createObject("Comun").addComponent<rt::MeshRenderer>(rt::MeshRendererDef{shared, {}});
                s.createObject("Propia").addComponent<rt::MeshRenderer>(rt::MeshRendererDef{own, {}});
            };
        };
        engine->registerScene("A", scene(rt::MeshDesc::sphere(1.0f)));
        engine->registerScene("B", scene(rt::MeshDesc::torus(1.0f, 0.2f)));
    }
    // The active scene is looked up after each frame, not once before the loop, since a frame may
    // swap in the scene that was asked for.
    void drawnFrames(int n) {
        for (int i = 0; i < n; ++i) {
            engine->frame(kFrame);
            engine->activeScene()->forEachObject([](rt::SceneObject& o) {
                if (auto* r = o.getComponent<rt::MeshRenderer>()) r->meshData();
            });
        }
    }
    std::shared_ptr<const rt::MeshData> of(const char* name) {
        return engine->activeScene()->find(name)->getComponent<rt::MeshRenderer>()->meshData();
    }
    static inline const rt::MeshDesc shared = rt::MeshDesc::box({1, 2, 1});
};

TEST_F(MeshLibraryTest, LetsGoOfWhatTheLastSceneLeftAndMakesItAgainWhenItComesBack) {
    engine->loadInitialScene("A");
    drawnFrames(2);
    // Weak pointers, so the test itself does not hold the meshes and expiry shows what the library
    // and the renderers do.
    const std::weak_ptr<const rt::MeshData> comun = of("Comun"), esfera = of("Propia");
    // A full copy of the values, still there to compare with once the original mesh is gone.
    const rt::MeshData copia = *of("Propia");
    auto& library = engine->subsystem<rt::MeshLibrary>();
    EXPECT_EQ(library.size(), 2u);

    engine->loadScene("B");
    drawnFrames(2);
    EXPECT_TRUE(esfera.expired()) << "the sphere only the first scene drew is let go";
    EXPECT_EQ(comun.lock(), of("Comun")) << "the mesh both scenes draw is kept, not made again";
    // The count is two again by exchange: the torus came in and the sphere went, while the shared
    // box stayed.
    EXPECT_EQ(library.size(), 2u);

    engine->loadScene("A");
    drawnFrames(2);
    const auto otraVez = of("Propia");
    EXPECT_EQ(otraVez->vertices.size(), copia.vertices.size());
    EXPECT_EQ(otraVez->indices, copia.indices);
    EXPECT_EQ(otraVez->boundsMax, copia.boundsMax);
    EXPECT_EQ(of("Comun"), comun.lock());
}

TEST_F(MeshLibraryTest, ARendererMakesOnlyTheLevelsItIsDrawnAtAndSharesThem) {
    const rt::MeshDesc desc = rt::MeshDesc::ellipsoid({1.3f, 0.8f, 1.0f}, 0.2f);
    engine->registerScene("C", [desc](rt::Scene& s) {
        for (const char* name : {"Uno", "Otro"})
            s.createObject(name).addComponent<rt::MeshRenderer>(rt::MeshRendererDef{desc, {}});
    });
    engine->loadInitialScene("C");
    // A plain frame and not drawnFrames, which would ask for meshes and spoil the count of zero
    // checked below.
    engine->frame(kFrame);
    auto renderer = [&](const char* name) {
        return engine->activeScene()->find(name)->getComponent<rt::MeshRenderer>();
    };
    auto& library = engine->subsystem<rt::MeshLibrary>();
    // Made directly, past the library, so this reference mesh does not count in its size.
    const rt::MeshData full = rt::makeMesh(desc);
    const rt::MeshBounds& b = renderer("Uno")->bounds();
    EXPECT_TRUE(b.min == full.boundsMin && b.max == full.boundsMax);
    EXPECT_EQ(library.size(), 0u) << "bounds alone make no mesh";

    // Levels run from 0, the finest, to detailLevels - 1, so this is the coarsest.
    const int coarse = rt::detailLevels(desc) - 1;
    auto lejos = renderer("Uno")->meshAt(coarse);
    EXPECT_EQ(renderer("Otro")->meshAt(coarse), lejos);
    EXPECT_EQ(renderer("Uno")->meshAt(coarse), lejos) << "kept, not made again";
    EXPECT_EQ(library.size(), 1u);
    const rt::MeshData esperado = rt::makeMesh(rt::atDetail(desc, coarse));
    EXPECT_EQ(lejos->indices, esperado.indices);
    ASSERT_EQ(lejos->vertices.size(), esperado.vertices.size());

    // Let go with the scene, then made again the same when it comes back.
    const std::weak_ptr<const rt::MeshData> antes = lejos;
    const rt::MeshData copia = *lejos;
    // This strong pointer must go before the scene change, or the mesh could not expire whatever
    // the library did.
    lejos.reset();
    engine->loadScene("A");
    drawnFrames(2);
    EXPECT_TRUE(antes.expired());
    engine->loadScene("C");
    drawnFrames(2);
    const auto otraVez = renderer("Uno")->meshAt(coarse);
    EXPECT_EQ(otraVez->indices, copia.indices);
    // Positions and normals are compared exactly, with no tolerance: the same description has to
    // give the same mesh each time.
    for (std::size_t i = 0; i < copia.vertices.size(); ++i)
        ASSERT_TRUE(otraVez->vertices[i].position == copia.vertices[i].position &&
                    otraVez->vertices[i].normal == copia.vertices[i].normal);
    EXPECT_TRUE(otraVez->boundsMin == copia.boundsMin && otraVez->boundsMax == copia.boundsMax);
}

}  // namespace
