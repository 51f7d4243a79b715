#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

std::vector<std::string>* gContacts = nullptr;

// Records "Self>Other(tag)" for triggers and "Self=Other(tag)" for collisions.
class ContactRecorder : public rt::ComponentOf<ContactRecorder> {
  public:
    ZIBU_COMPONENT(ContactRecorder)
    void onTriggerEnter(rt::Collider& other) override { rec(">", other); }
    void onCollisionEnter(rt::Collider& other) override { rec("=", other); }

  private:
    void rec(const char* kind, rt::Collider& other) {
        if (gContacts)
            gContacts->push_back(gameObject().name() + kind + other.gameObject().name() + "(" +
                                 other.gameObject().tag() + ")");
    }
};

// Switches its own object off when something enters it, as a pooled object does.
class OffOnEnter : public rt::ComponentOf<OffOnEnter> {
  public:
    ZIBU_COMPONENT(OffOnEnter)
    void onTriggerEnter(rt::Collider&) override { gameObject().setActive(false); }
};

class BodiesTest : public EngineFixture {
  protected:
    BodiesTest() { gContacts = &contacts; }
    ~BodiesTest() override { gContacts = nullptr; }

    void load(const std::function<void(rt::Scene&)>& build) {
        engine->registerScene("S", build);
        ASSERT_TRUE(engine->loadInitialScene("S"));
    }
    rt::SceneObject& obj(const std::string& name) { return *engine->activeScene()->find(name); }
    template <class T>
    T& comp(const std::string& name) {
        return *obj(name).getComponent<T>();
    }
    // One fixed step per call: the clock's fixed step is 0.02 s.
    void steps(int n) {
        for (int i = 0; i < n; ++i) engine->frame(0.02);
    }

    rt::Physics& physics = engine->subsystem<rt::Physics>();
    std::vector<std::string> contacts;
};

rt::SceneObject& ball(rt::Scene& s, const char* name, glm::vec3 at, const rt::RigidbodyDef& def = {}) {
    auto& o = s.createObject(name);
    o.transform().position = at;
    o.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = 0.5f});
    o.addComponent<rt::Rigidbody>(def);
    o.addComponent<ContactRecorder>();
    return o;
}

rt::SceneObject& block(rt::Scene& s, const char* name, glm::vec3 at, glm::vec3 size, bool trigger,
                       const char* tag = "Untagged") {
    auto& o = s.createObject(name);
    o.setTag(tag);
    o.transform().position = at;
    o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = size}).setTrigger(trigger);
    o.addComponent<ContactRecorder>();
    return o;
}

TEST_F(BodiesTest, ABodyFallsWithTheWorldsGravityUnlessItsGravityIsOff) {
    load([](rt::Scene& s) {
        ball(s, "Falling", {0, 0, 0});
        ball(s, "Floating", {5, 0, 0}, {.useGravity = false});
    });
    steps(50);  // one second
    // Semi-implicit Euler at 50 steps: v = g t, y = -g dt^2 n(n+1)/2.
    EXPECT_NEAR(comp<rt::Rigidbody>("Falling").velocity().y, -9.81f, 1e-3f);
    EXPECT_NEAR(obj("Falling").transform().position.y, -9.81f * 0.0004f * 50 * 51 / 2, 1e-3f);
    EXPECT_EQ(obj("Floating").transform().position, glm::vec3(5, 0, 0));

    physics.setGravity({0, 0, 0});
    const float v = comp<rt::Rigidbody>("Falling").velocity().y;
    steps(10);
    EXPECT_NEAR(comp<rt::Rigidbody>("Falling").velocity().y, v, 1e-4f);
    physics.setGravity({0, std::nanf(""), 0});
    EXPECT_EQ(physics.gravity(), glm::vec3(0));
    EXPECT_TRUE(log.contains("Physics: gravity is not a number; kept as it was"));

    // Gravity switched on later pulls at the world's current gravity.
    physics.setGravity({0, 2, 0});
    comp<rt::Rigidbody>("Floating").setUseGravity(true);
    steps(50);
    EXPECT_NEAR(comp<rt::Rigidbody>("Floating").velocity().y, 2.0f, 1e-3f);
}

struct ForceCase {
    const char* name;
    rt::ForceMode mode;
    glm::vec3 push;
    float mass;
    float velocityAtOnce;     // before any step
    float velocityAfterStep;  // after one step of 0.02 s
};

class Forces : public BodiesTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(Forces, EachModeChangesTheVelocityAsItSays) {
    const ForceCase& c = GetParam();
    load([&](rt::Scene& s) { ball(s, "B", {0, 0, 0}, {.mass = c.mass, .useGravity = false}); });
    frames(1);
    auto& rb = comp<rt::Rigidbody>("B");
    rb.addForce(c.push, c.mode);
    EXPECT_NEAR(rb.velocity().y, c.velocityAtOnce, 1e-4f);
    steps(1);
    EXPECT_NEAR(rb.velocity().y, c.velocityAfterStep, 1e-4f);
    steps(1);  // a force lasts one step only
    EXPECT_NEAR(rb.velocity().y, c.velocityAfterStep, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Forces,
    ::testing::Values(ForceCase{"Impulse", rt::ForceMode::Impulse, {0, 12, 0}, 2, 6, 6},
                      ForceCase{"VelocityChange", rt::ForceMode::VelocityChange, {0, 12, 0}, 2, 12, 12},
                      ForceCase{"Force", rt::ForceMode::Force, {0, 100, 0}, 2, 0, 1},
                      ForceCase{"Acceleration", rt::ForceMode::Acceleration, {0, 100, 0}, 2, 0, 2}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(BodiesTest, ImpulsesAddUpAndWaitForTheClockDragSlowsFrozenAxesStay) {
    load([](rt::Scene& s) {
        ball(s, "B", {0, 0, 0},
             {.mass = 1, .drag = 5, .useGravity = false, .freezePosition = {true, false, false}});
    });
    frames(1);
    engine->clock().timeScale = 0.0;
    auto& rb = comp<rt::Rigidbody>("B");
    rb.addForce({3, 2, 0}, rt::ForceMode::Impulse);
    rb.addForce({0, 2, 0}, rt::ForceMode::Impulse);
    frames(30);  // the clock stands: no step, the body waits with its velocity
    EXPECT_EQ(rb.velocity(), glm::vec3(0, 4, 0));
    EXPECT_EQ(obj("B").transform().position, glm::vec3(0));
    engine->clock().timeScale = 1.0;
    steps(1);
    EXPECT_NEAR(rb.velocity().y, 4.0f * (1 - 5 * 0.02f), 1e-4f);
    steps(100);
    EXPECT_LT(rb.velocity().y, 0.01f);
    EXPECT_EQ(obj("B").transform().position.x, 0.0f);
    EXPECT_GT(obj("B").transform().position.y, 0.5f);

    rb.addForce({0, std::nanf(""), 0}, rt::ForceMode::Impulse);
    EXPECT_TRUE(log.contains("Rigidbody on 'B': force is not a number; ignored"));
}

TEST_F(BodiesTest, MovingABodysObjectPutsItThereWithItsVelocity) {
    load([](rt::Scene& s) { ball(s, "B", {0, 0, 0}, {.useGravity = false}); });
    frames(1);
    auto& rb = comp<rt::Rigidbody>("B");
    rb.setVelocity({1, 0, 0});
    steps(1);
    obj("B").transform().position += glm::vec3(0, 10, 0);
    steps(1);
    EXPECT_NEAR(obj("B").transform().position.x, 0.04f, 1e-5f);
    EXPECT_NEAR(obj("B").transform().position.y, 10.0f, 1e-5f);
    EXPECT_EQ(rb.velocity(), glm::vec3(1, 0, 0));
}

TEST_F(BodiesTest, TriggersAndSolidContactsReachBothObjectsOnceAfterTheStep) {
    load([](rt::Scene& s) {
        ball(s, "Ball", {0, 3, 0}).setTag("Player");
        block(s, "Gate", {0, 1.5f, 0}, {4, 0.5f, 4}, true, "Puntaje");
        block(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}, false, "LimitePlayer");
        // A part of the ball's own hierarchy never reports the ball.
        auto& own = s.find("Ball")->addChild("OwnTrigger");
        own.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = 0.3f}).setTrigger(true);
    });
    steps(150);
    EXPECT_EQ(contacts, (std::vector<std::string>{"Ball>Gate(Puntaje)", "Gate>Ball(Player)",
                                                  "Gate>OwnTrigger(Untagged)", "Ball=Floor(LimitePlayer)",
                                                  "Floor=Ball(Player)"}));
    // It came to rest on the floor, which did not move.
    EXPECT_NEAR(obj("Ball").transform().position.y, 0.5f, 0.05f);
    EXPECT_EQ(obj("Floor").transform().position, glm::vec3(0, -0.5f, 0));
}

TEST_F(BodiesTest, AKinematicColliderEntersATriggerAgainAfterItLeftOrCameBack) {
    load([](rt::Scene& s) {
        block(s, "Limit", {-5, 0, 0}, {1, 10, 1}, true, "LimiteObstaculos");
        auto& mover = block(s, "Mover", {0, 0, 0}, {1, 1, 1}, false, "ObstaculoPlayer");
        mover.addComponent<OffOnEnter>();
    });
    frames(1);
    for (int round = 0; round < 2; ++round) {
        for (int i = 0; i < 60 && obj("Mover").activeSelf(); ++i) {
            obj("Mover").transform().position.x -= 0.1f;
            steps(1);
        }
        ASSERT_FALSE(obj("Mover").activeSelf());
        obj("Mover").transform().position = {0, 0, 0};
        obj("Mover").setActive(true);
    }
    EXPECT_EQ(contacts,
              (std::vector<std::string>{"Limit>Mover(ObstaculoPlayer)", "Mover>Limit(LimiteObstaculos)",
                                        "Limit>Mover(ObstaculoPlayer)", "Mover>Limit(LimiteObstaculos)"}));
}

TEST_F(BodiesTest, ABouncyMaterialBouncesUntilItIsRemoved) {
    load([](rt::Scene& s) {
        for (const char* name : {"Plain", "Bouncy"}) {
            auto& b = ball(s, name, {name[0] == 'P' ? -3.0f : 3.0f, 2, 0});
            b.getComponent<ContactRecorder>()->setEnabled(false);
        }
        block(s, "Floor", {0, -0.5f, 0}, {20, 1, 4}, false);
        s.find("Bouncy")->getComponent<rt::Collider>()->setMaterial(
            {.bounciness = 1.0f, .bounceCombine = rt::Combine::Maximum});
    });
    float highest = 0.0f, plainHighest = 0.0f;
    bool fell = false;
    for (int i = 0; i < 100; ++i) {
        steps(1);
        const float y = obj("Bouncy").transform().position.y;
        fell = fell || y < 1.0f;
        if (fell) highest = std::max(highest, y);
        if (i > 50) plainHighest = std::max(plainHighest, obj("Plain").transform().position.y);
    }
    EXPECT_GT(highest, 1.5f);  // back up near where it fell from
    EXPECT_LT(plainHighest, 0.55f);

    auto& col = *obj("Bouncy").getComponent<rt::Collider>();
    col.removeMaterial();
    EXPECT_FALSE(col.material().has_value());
    EXPECT_FLOAT_EQ(col.surface().bounciness, 0.0f);
    EXPECT_THROW(col.setMaterial({.bounciness = 2.0f}), std::invalid_argument);
    steps(150);
    EXPECT_NEAR(obj("Bouncy").transform().position.y, 0.5f, 0.05f);
}

TEST_F(BodiesTest, ASphereOverlapFindsEveryColliderItTouches) {
    load([](rt::Scene& s) {
        block(s, "Near", {1, 0, 0}, {1, 1, 1}, false);
        block(s, "Trigger", {-1, 0, 0}, {1, 1, 1}, true);
        block(s, "Far", {5, 0, 0}, {1, 1, 1}, false);
        block(s, "Off", {0, 1, 0}, {1, 1, 1}, false).setActive(false);
        ball(s, "Body", {0, -1.2f, 0}, {.useGravity = false});
    });
    frames(1);
    auto names = [](const std::vector<rt::Collider*>& cs) {
        std::vector<std::string> out;
        for (auto* c : cs) out.push_back(c->gameObject().name());
        return out;
    };
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.6f)), (std::vector<std::string>{"Near", "Trigger"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.6f, false)), (std::vector<std::string>{"Near"}));
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 1.0f, false)),
              (std::vector<std::string>{"Near", "Body"}));
    // Code moved it since the last step: the query sees where it is now.
    obj("Far").transform().position = {0, 0, 1};
    EXPECT_EQ(names(physics.overlapSphere({0, 0, 0}, 0.6f, false)),
              (std::vector<std::string>{"Near", "Far"}));
    EXPECT_TRUE(physics.overlapSphere({20, 0, 0}, 0.5f).empty());
    EXPECT_TRUE(physics.overlapSphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(BodiesTest, ABodyTakesTheFirstSolidColliderAndLosesItWhenItGoes) {
    load([](rt::Scene& s) {
        auto& o = s.createObject("B");
        o.addComponent<rt::SphereCollider>().setTrigger(true);
        o.addComponent<rt::BoxCollider>();
        o.addComponent<rt::SphereCollider>();
        o.addComponent<rt::Rigidbody>(rt::RigidbodyDef{.useGravity = false});
    });
    frames(1);
    auto& rb = comp<rt::Rigidbody>("B");
    ASSERT_NE(rb.shapeCollider(), nullptr);
    EXPECT_EQ(rb.shapeCollider(), obj("B").getComponent<rt::BoxCollider>());
    rb.setVelocity({0, 1, 0});
    obj("B").getComponent<rt::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(rb.shapeCollider(), obj("B").components()[2].get());
    EXPECT_EQ(rb.velocity(), glm::vec3(0, 1, 0));
    rb.setKinematic(true);
    EXPECT_EQ(rb.shapeCollider(), nullptr);
    steps(10);
    EXPECT_EQ(obj("B").transform().position, glm::vec3(0));
    rb.setKinematic(false);
    obj("B").getComponent<rt::SphereCollider>()->setEnabled(false);
    obj("B").components()[2]->setEnabled(false);
    EXPECT_EQ(rb.shapeCollider(), nullptr);  // no solid collider left: a body that meets nothing
    steps(10);
    EXPECT_NEAR(obj("B").transform().position.y, 0.2f, 1e-4f);
    EXPECT_EQ(physics.bodyCount(), 1u);
    obj("B").setActive(false);
    EXPECT_EQ(physics.bodyCount(), 0u);
    EXPECT_THROW(rt::Rigidbody(rt::RigidbodyDef{.mass = 0}), std::invalid_argument);
}

}  // namespace

namespace {

// Layers that ignore each other neither touch nor report; other layers, and the layer itself unless
// told, still do. A ball on the ignored layer falls through the floor.
TEST_F(BodiesTest, CollisionLayersThatIgnoreEachOtherNeverMeet) {
    constexpr int kPiezas = 3, kRocas = 4;
    physics.ignoreLayerCollision(kPiezas, 0);
    physics.ignoreLayerCollision(kPiezas, kRocas);
    physics.ignoreLayerCollision(kRocas, kRocas);
    load([](rt::Scene& s) {
        block(s, "Floor", {0, -0.5f, 0}, {10, 1, 10}, false);
        ball(s, "Piece", {-3, 2, 0}).getComponent<rt::SphereCollider>()->setLayer(kPiezas);
        ball(s, "Piece2", {-3, 0.6f, 0}, {.useGravity = false})
            .getComponent<rt::SphereCollider>()
            ->setLayer(kPiezas);
        block(s, "RockA", {3, 3, 0}, {1, 1, 1}, true).getComponent<rt::BoxCollider>()->setLayer(kRocas);
        block(s, "RockB", {3.2f, 3, 0}, {1, 1, 1}, true).getComponent<rt::BoxCollider>()->setLayer(kRocas);
        block(s, "Shot", {3.4f, 3, 0}, {0.2f, 0.2f, 0.2f}, true);
    });
    steps(120);
    // Falling pieces may meet more than once; which pairs met is what counts.
    std::sort(contacts.begin(), contacts.end());
    contacts.erase(std::unique(contacts.begin(), contacts.end()), contacts.end());
    EXPECT_EQ(contacts, (std::vector<std::string>{"Piece2=Piece(Untagged)", "Piece=Piece2(Untagged)",
                                                  "RockA>Shot(Untagged)", "RockB>Shot(Untagged)",
                                                  "Shot>RockA(Untagged)", "Shot>RockB(Untagged)"}));
    EXPECT_LT(obj("Piece").transform().position.y, -1.0f);
    EXPECT_FALSE(physics.layersCollide(kRocas, kRocas));
    EXPECT_TRUE(physics.layersCollide(kRocas, 0));
    EXPECT_THROW(obj("Shot").getComponent<rt::BoxCollider>()->setLayer(rt::Physics::kLayers),
                 std::invalid_argument);
}

// A trigger on a layer that meets only visitors costs the steps nothing while none is in the world,
// is still found by queries, and reports each visitor that comes, older collider first, as before.
TEST_F(BodiesTest, AColliderNothingCouldMeetWaitsOutsideBulletUntilAPartnerComes) {
    constexpr int kZona = 5, kVisitante = 6;
    for (int l = 0; l < rt::Physics::kLayers; ++l)
        if (l != kVisitante) physics.ignoreLayerCollision(kZona, l);
    load([](rt::Scene& s) {
        block(s, "Zone", {0, 0, 0}, {2, 2, 2}, true).getComponent<rt::BoxCollider>()->setLayer(kZona);
        block(s, "Wall", {6, 0, 0}, {1, 1, 1}, false);
        auto& v = block(s, "Visitor", {0.5f, 0, 0}, {1, 1, 1}, false);
        v.getComponent<rt::BoxCollider>()->setLayer(kVisitante);
        v.setActive(false);
    });
    steps(2);
    // The wall waits too: no other collider meets its layer until the visitor comes.
    EXPECT_EQ(physics.dormantCount(), 2u);
    EXPECT_EQ(physics.world().getNumCollisionObjects(), 0);
    EXPECT_EQ(physics.overlapSphere({-0.5f, 0, 0}, 0.2f).size(), 1u);
    EXPECT_TRUE(physics.overlapSphere({-0.5f, 0, 0}, 0.2f, false).empty());
    rt::RaycastHit hit;
    ASSERT_TRUE(physics.raycast({{-5, 0, 0}, {1, 0, 0}}, 100.0f, hit));
    EXPECT_EQ(&hit.collider->gameObject(), &obj("Zone"));
    EXPECT_NEAR(hit.distance, 4.0f, 1e-3f);
    // Moved while dormant: queries see it where it is now.
    obj("Zone").transform().position = {0, 3, 0};
    EXPECT_TRUE(physics.overlapSphere({-0.5f, 0, 0}, 0.2f).empty());
    obj("Zone").transform().position = {0, 0, 0};

    for (int round = 0; round < 2; ++round) {
        obj("Visitor").setActive(true);
        EXPECT_EQ(physics.dormantCount(), 0u);
        steps(2);
        obj("Visitor").setActive(false);
        EXPECT_EQ(physics.dormantCount(), 2u);
        steps(2);
    }
    EXPECT_EQ(contacts, (std::vector<std::string>{"Zone>Visitor(Untagged)", "Visitor>Zone(Untagged)",
                                                  "Zone>Visitor(Untagged)", "Visitor>Zone(Untagged)"}));
    // A layer matrix that lets the zone meet the wall wakes both.
    physics.ignoreLayerCollision(kZona, 0, false);
    EXPECT_EQ(physics.dormantCount(), 0u);
    EXPECT_EQ(physics.world().getNumCollisionObjects(), 2);
}

}  // namespace

namespace {

// A small body that moves more than its size each step goes through a thin wall unless it is swept.
class SweptBodies : public BodiesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SweptBodies, ASweptFastBodyStopsAtAThinWallAnUnsweptOneTunnels) {
    const bool barrido = GetParam();
    load([barrido](rt::Scene& s) {
        block(s, "Wall", {3, 0, 0}, {0.2f, 4, 4}, false);
        auto& b = ball(s, "Bullet", {0, 0, 0}, {.useGravity = false, .continuousCollision = barrido});
        b.getComponent<rt::SphereCollider>()->setRadius(0.25f);
    });
    steps(1);
    comp<rt::Rigidbody>("Bullet").setVelocity({60, 0, 0});  // 1.2 units a step
    steps(10);
    if (barrido)
        EXPECT_LT(obj("Bullet").transform().position.x, 3.0f);
    else
        EXPECT_GT(obj("Bullet").transform().position.x, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Barrido, SweptBodies, ::testing::Bool());

}  // namespace

namespace {

// Colliders that come into the world long after the start, overlapping and never moving, still meet
// once: each takes part in one step before it rests.
TEST_F(BodiesTest, StillCollidersAddedLateStillReportTheirOverlap) {
    load([](rt::Scene& s) {
        block(s, "Limit", {0, 0, 0}, {2, 2, 2}, true, "LimiteObstaculos").setActive(false);
        block(s, "Parked", {0.5f, 0, 0}, {1, 1, 1}, false, "ObstaculoPlayer").setActive(false);
    });
    steps(200);
    obj("Limit").setActive(true);
    steps(100);
    EXPECT_TRUE(contacts.empty());
    obj("Parked").setActive(true);
    steps(3);
    EXPECT_EQ(contacts,
              (std::vector<std::string>{"Limit>Parked(ObstaculoPlayer)", "Parked>Limit(LimiteObstaculos)"}));
}

}  // namespace

namespace {

// The bounce game's ball: a bouncy swept sphere kept at one speed every step, meeting a bouncy wall
// at 45 degrees, must leave it mirrored, at any speed up to the top one (where it moves its own size
// each step).
class SweptBounce : public BodiesTest, public ::testing::WithParamInterface<float> {};

TEST_P(SweptBounce, AFastBouncyBallLeavesAWallMirrored) {
    const float speed = GetParam();
    const rt::PhysicsMaterial bouncy{.bounciness = 1.0f,
                                     .friction = 0.0f,
                                     .bounceCombine = rt::Combine::Maximum,
                                     .frictionCombine = rt::Combine::Minimum};
    load([&](rt::Scene& s) {
        block(s, "Wall", {6, 0, 0}, {1, 40, 4}, false).getComponent<rt::BoxCollider>()->setMaterial(bouncy);
        auto& b = ball(s, "Ball", {0, 0, 0}, {.useGravity = false, .continuousCollision = true});
        b.getComponent<rt::SphereCollider>()->setMaterial(bouncy);
    });
    steps(1);
    auto& rb = comp<rt::Rigidbody>("Ball");
    const glm::vec3 ida = glm::normalize(glm::vec3(1, 1, 0));
    rb.setVelocity(ida * speed);
    for (int i = 0; i < 60; ++i) {
        steps(1);
        const glm::vec3 v = rb.velocity();
        if (glm::length(v) > 1e-4f) rb.setVelocity(glm::normalize(v) * speed);
    }
    const glm::vec3 v = glm::normalize(rb.velocity());
    EXPECT_NEAR(v.x, -ida.x, 0.05f) << "speed " << speed;
    EXPECT_NEAR(v.y, ida.y, 0.05f) << "speed " << speed;
    EXPECT_LT(obj("Ball").transform().position.x, 5.5f);
}

INSTANTIATE_TEST_SUITE_P(Velocidades, SweptBounce, ::testing::Values(10.0f, 25.0f, 50.0f));

}  // namespace

// A collider that reaches ahead pairs early in the broadphase, but meets and parts on the same steps
// as one that does not, whether it or what it meets is the trigger, going and coming back.
struct ReachCase {
    bool moverIsTrigger;
};
class ReachAhead : public BodiesTest, public ::testing::WithParamInterface<ReachCase> {};

TEST_P(ReachAhead, AMoverThatReachesAheadMeetsOnTheSameStepsAsOneThatDoesNot) {
    const bool moverTrigger = GetParam().moverIsTrigger;
    std::vector<std::vector<std::string>> runs;
    for (bool reach : {false, true}) {
        const std::string name = reach ? "Reach" : "Plain";
        engine->registerScene(name, [&](rt::Scene& s) {
            block(s, "Wall", {-5, 0, 0}, {1, 10, 1}, !moverTrigger);
            auto& mover = block(s, "Mover", {0, 0, 0}, {1, 1, 1}, moverTrigger);
            mover.getComponent<rt::BoxCollider>()->setReachAhead(reach);
        });
        ASSERT_TRUE(engine->loadInitialScene(name));
        frames(1);
        contacts.clear();
        std::vector<std::string> met;
        // Towards the wall, back out of it, and in again: 0.1 a step, a steady mover's pace.
        const float legs[] = {-0.1f, 0.1f, -0.1f};
        int step = 0;
        for (float dx : legs)
            for (int i = 0; i < 50; ++i, ++step) {
                obj("Mover").transform().position.x += dx;
                steps(1);
                for (const std::string& c : contacts) met.push_back(std::to_string(step) + " " + c);
                contacts.clear();
            }
        runs.push_back(met);
    }
    EXPECT_EQ(runs[0].size(), 4u);  // both objects hear of each entry, and there are two
    EXPECT_EQ(runs[1], runs[0]);
}

INSTANTIATE_TEST_SUITE_P(BodiesTest, ReachAhead, ::testing::Values(ReachCase{false}, ReachCase{true}));

namespace {

// A fast swept ball stops at the nearest solid on its way, whatever else lies there: it flies
// through a trigger, and a farther wall it would reach in the same step waits. Flying straight, its
// sweep looks among its own broadphase pairs; just turned by a bounce, through the whole broadphase.
struct WayCase {
    const char* name;
    float launch;  // along x: towards the walls, or away, to come back off a bouncy wall
};

class SweptWay : public BodiesTest, public ::testing::WithParamInterface<WayCase> {};

TEST_P(SweptWay, AFastSweptBallStopsAtTheNearestSolidOnItsWay) {
    const rt::PhysicsMaterial bouncy{.bounciness = 1.0f,
                                     .friction = 0.0f,
                                     .bounceCombine = rt::Combine::Maximum,
                                     .frictionCombine = rt::Combine::Minimum};
    load([&](rt::Scene& s) {
        block(s, "Back", {-2, 0, 0}, {1, 4, 4}, false);
        block(s, "Zone", {2.4f, 0, 0}, {0.1f, 4, 4}, true);
        block(s, "Near", {3.3f, 0, 0}, {0.1f, 4, 4}, false);
        block(s, "Far", {3.5f, 0, 0}, {0.1f, 4, 4}, false);  // within the same step's way
        auto& b = ball(s, "Bullet", {0, 0, 0}, {.useGravity = false, .continuousCollision = true});
        b.getComponent<rt::SphereCollider>()->setRadius(0.25f);
        b.getComponent<rt::SphereCollider>()->setMaterial(bouncy);
    });
    steps(1);
    auto& rb = comp<rt::Rigidbody>("Bullet");
    rb.setVelocity({GetParam().launch, 0, 0});  // 1.2 units a step
    float furthest = 0.0f;
    for (int i = 0; i < 40; ++i) {
        steps(1);
        furthest = std::max(furthest, obj("Bullet").transform().position.x);
        const glm::vec3 v = rb.velocity();
        if (glm::length(v) > 1e-4f) rb.setVelocity(glm::normalize(v) * 60.0f);
    }
    EXPECT_LT(furthest, 3.2f);  // Near's face less the radius, and the little it sinks in
    auto has = [&](const std::string& c) {
        return std::find(contacts.begin(), contacts.end(), c) != contacts.end();
    };
    EXPECT_TRUE(has("Bullet>Zone(Untagged)"));
    EXPECT_TRUE(has("Bullet=Near(Untagged)"));
    EXPECT_FALSE(has("Bullet=Far(Untagged)"));
}

INSTANTIATE_TEST_SUITE_P(Caminos, SweptWay,
                         ::testing::Values(WayCase{"Straight", 60.0f}, WayCase{"AfterABounce", -60.0f}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
