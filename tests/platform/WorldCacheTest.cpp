#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

class WorldCacheTest : public test::EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [](rt::Scene& s) {
            auto& a = s.createObject("A");
            a.addChild("B").addChild("C").transform().position = {1, 0, 0};
            s.createObject("D").transform().position = {0, 10, 0};
        });
        ASSERT_TRUE(engine->loadInitialScene("S"));
    }
    rt::SceneObject& o(const char* n) { return *engine->activeScene()->find(n); }
};

// The cached world placement follows every way a placement can change, and the version moves only
// when it does.
TEST_F(WorldCacheTest, AncestorsWritesAndReparentingReachTheCachedPlacement) {
    auto& c = o("C");
    EXPECT_EQ(c.worldPosition(), glm::vec3(1, 0, 0));
    const auto v0 = c.worldVersion();
    EXPECT_EQ(c.worldVersion(), v0);  // nothing changed

    o("A").transform().position = {0, 0, 5};  // a grandparent, written directly
    EXPECT_EQ(c.worldPosition(), glm::vec3(1, 0, 5));
    const auto v1 = c.worldVersion();
    EXPECT_NE(v1, v0);

    o("B").transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(c.worldPosition().x, 0.0f, 1e-6f);
    EXPECT_NEAR(c.worldPosition().y, 1.0f, 1e-6f);
    EXPECT_NEAR(glm::angle(c.worldRotation()), glm::radians(90.0f), 1e-5f);

    o("B").transform().scale = glm::vec3(2);
    EXPECT_NEAR(c.worldPosition().y, 2.0f, 1e-6f);

    // A new parent, keeping the world placement, then moving that parent.
    const glm::vec3 antes = c.worldPosition();
    ASSERT_TRUE(c.setParent(&o("D")));
    EXPECT_NEAR(glm::length(c.worldPosition() - antes), 0.0f, 1e-5f);
    const auto v2 = c.worldVersion();
    o("D").transform().position.x += 3.0f;
    EXPECT_NEAR(c.worldPosition().x, antes.x + 3.0f, 1e-5f);
    EXPECT_NE(c.worldVersion(), v2);
}

}  // namespace
