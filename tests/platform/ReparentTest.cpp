/*
 * Moves objects between parents and checks their placement, their enable and disable hooks and the
 * moves that are refused. The fixture builds one scene with a turned and scaled parent, an
 * inactive parent and a free object whose recorder writes to a shared list.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/runtime/Engine.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

// Components reach the list through this pointer because the scene builder creates them without
// access to the fixture. It is null outside a test, and recording then does nothing.
std::vector<std::string>* gHooks = nullptr;

class EnableRecorder : public rt::ComponentOf<EnableRecorder> {
  public:
    ZIBU_COMPONENT(EnableRecorder)
    void onEnable() override { rec("enable"); }
    void onDisable() override { rec("disable"); }

  private:
    void rec(const char* h) {
        if (gHooks) gHooks->push_back(gameObject().name() + "." + h);
    }
};

class ReparentTest : public EngineFixture {
  protected:
    ReparentTest() {
        gHooks = &hooks;
        engine->registerScene("S", [](rt::Scene& s) {
            auto& a = s.createObject("A");
            a.transform().position = {1, 2, 3};
            a.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
            a.transform().scale = glm::vec3(2.0f);
            auto& off = s.createObject("Off");
            off.setActive(false);
            auto& c = s.createObject("C");
            c.transform().position = {5, 0, 0};
            c.addComponent<EnableRecorder>();
        });
        EXPECT_TRUE(engine->loadInitialScene("S"));
        // Drops the enable from loading, so that the tests see only the hooks caused by their own
        // moves.
        hooks.clear();
    }
    ~ReparentTest() override { gHooks = nullptr; }
    rt::SceneObject& obj(const std::string& n) { return *engine->activeScene()->find(n); }
    std::vector<std::string> hooks;
};

TEST_F(ReparentTest, AChildKeepsItsWorldPlacementOrItsLocalOne) {
    auto& a = obj("A");
    auto& c = obj("C");
    ASSERT_TRUE(c.setParent(&a));
    EXPECT_EQ(c.parent(), &a);
    EXPECT_EQ(a.children().size(), 1u);
    EXPECT_NEAR(glm::distance(c.worldPosition(), glm::vec3(5, 0, 0)), 0.0f, 1e-5f);
    // The parent's scale is 2, so the child needs a local 0.5 to keep its world size of 1.
    EXPECT_NEAR(c.transform().scale.x, 0.5f, 1e-6f);

    ASSERT_TRUE(c.setParent(nullptr, false));
    EXPECT_EQ(c.parent(), nullptr);
    // An object without a parent is still found in its scene, at the same address.
    EXPECT_EQ(engine->activeScene()->find("C"), &c);
    c.transform().position = {0, 1, 0};
    ASSERT_TRUE(c.setParent(&a, false));
    EXPECT_EQ(c.transform().position, glm::vec3(0, 1, 0));
    // The turn about y leaves (0, 1, 0) as it is and the scale doubles it: (1, 2, 3) + (0, 2, 0) =
    // (1, 4, 3).
    EXPECT_NEAR(glm::distance(c.worldPosition(), glm::vec3(1, 4, 3)), 0.0f, 1e-5f);
}

TEST_F(ReparentTest, HooksFollowTheNewParentsStateAndLoopsAreRefused) {
    auto& c = obj("C");
    ASSERT_TRUE(c.setParent(&obj("Off")));
    ASSERT_TRUE(c.setParent(&obj("A")));
    // Moving under the inactive parent disables the component although its own object was never
    // switched off; moving out enables it again.
    EXPECT_EQ(hooks, (std::vector<std::string>{"C.disable", "C.enable"}));

    EXPECT_FALSE(obj("A").setParent(&c));
    EXPECT_TRUE(log.contains("'A' cannot become a child of itself or of 'C', which is under it"));
    EXPECT_FALSE(c.setParent(&c));
    // A parent in another scene is refused as well, and the old parent stays.
    auto& other = engine->persistentScene().createObject("Elsewhere");
    EXPECT_FALSE(c.setParent(&other));
    EXPECT_EQ(c.parent(), &obj("A"));
}

}  // namespace
