#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <limits>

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

// A placement is compared by its bits: one that is not a number is computed once and then stands
// still like any other, and a zero that turns negative is a new placement.
TEST_F(WorldCacheTest, APlacementThatIsNotANumberIsComputedOnceAndASignedZeroIsSeen) {
    auto& d = o("D");
    d.transform().position.x = std::numeric_limits<float>::quiet_NaN();
    const auto v0 = d.worldVersion();
    EXPECT_TRUE(std::isnan(d.worldPosition().x));
    EXPECT_EQ(d.worldVersion(), v0);

    d.transform().position.x = 0.0f;
    const auto v1 = d.worldVersion();
    EXPECT_NE(v1, v0);
    d.transform().position.x = -0.0f;
    EXPECT_NE(d.worldVersion(), v1);
    EXPECT_TRUE(std::signbit(d.worldPosition().x));
}

}  // namespace
