/*
 * Drives the physics subsystem through a running engine: each fixture test builds a small scene,
 * queues pointer input or asks for a raycast, steps frames and compares what came back. Pointer
 * results travel from the input queue through the frame to PointerRecorder components, which write
 * into the list of the running test through a file-wide pointer. The parameterised suites cover
 * which collider a press picks and where a single collider's shape lies under scale, rotation and
 * offset. Other tests cover colliders following their objects, scale changes, throwing hooks and
 * refused definitions. Input must be queued before the frame that is to deliver it.
 */
#include "platform/physics/Physics.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "platform/input/Input.hpp"
#include "platform/physics/BoxCollider.hpp"
#include "platform/physics/CapsuleCollider.hpp"
#include "platform/physics/SphereCollider.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

// Recorders are created by the scene without arguments, so they reach the list of the running test
// through this pointer. The fixture sets it on construction and clears it on destruction.
std::vector<std::string>* gCalls = nullptr;
// The latest event seen by an enabled recorder. It is not reset between tests, so read it only
// after the current test has caused an event.
rt::PointerEvent gLast;

// Records its object's pointer hooks as "Object.hook".
class PointerRecorder : public rt::ComponentOf<PointerRecorder> {
  public:
    ZIBU_COMPONENT(PointerRecorder)
    void onPointerDown(const rt::PointerEvent& e) override { rec("down", e); }
    void onPointerDrag(const rt::PointerEvent& e) override { rec("drag", e); }
    void onPointerUp(const rt::PointerEvent& e) override { rec("up", e); }

  private:
    // The event is kept even while no list is attached; only the name entry depends on gCalls, so
    // a hook that runs outside a fixture's lifetime does not write to a dead vector.
    void rec(const char* hook, const rt::PointerEvent& e) {
        gLast = e;
        if (gCalls) gCalls->push_back(gameObject().name() + "." + hook);
    }
};

// Fails on a press, to show that one component's exception does not keep the next component on the
// same object from getting its hook.
class Thrower : public rt::ComponentOf<Thrower> {
  public:
    ZIBU_COMPONENT(Thrower)
    void onPointerDown(const rt::PointerEvent&) override { throw std::runtime_error("boom"); }
};

// A 1280x720 screen seen by a main camera at z = 10 looking down -Z at the origin.
class PhysicsTest : public EngineFixture {
  protected:
    // Members are initialised before the constructor body runs, so calls already exists when its
    // address is taken.
    PhysicsTest() { gCalls = &calls; }
    // Cleared before calls is destroyed and before the base class is torn down, so the pointer
    // does not outlive the list.
    ~PhysicsTest() override { gCalls = nullptr; }

    // Registers scene "S" with the main camera followed by whatever build adds, loads it and runs
    // one frame. The registered function holds its own copy of build, but what build captured by
    // reference must still be alive when the scene is built.
    void load(const std::function<void(rt::Scene&)>& build) {
        engine->registerScene("S", [build](rt::Scene& s) {
            auto& cam = s.createObject("Cam");
            cam.transform().position = {0, 0, 10};
            cam.addComponent<rt::Camera>(rt::CameraDef{.nearClip = 0.3f, .farClip = 100.0f, .isMain = true});
            build(s);
        });
        // A fatal assertion returns from this helper only; the calling test would go on after a
        // failure.
        ASSERT_TRUE(engine->loadInitialScene("S"));
        frames(1);
    }
    rt::Scene& scene() { return *engine->activeScene(); }
    rt::SceneObject& obj(const std::string& name) { return *scene().find(name); }
    // Projects a world point through the main camera and drops the depth, which gives a pointer
    // position that lies over that point.
    glm::vec2 screenOf(const glm::vec3& world) {
        return glm::vec2(rt::Camera::main(scene())->worldToScreenPoint(world));
    }
    void pointer(glm::vec2 p) { input.pushPointerMove(p.x, p.y); }
    void button(bool down) { input.pushPointerButton(rt::PointerButton::Primary, down); }

    // These references are initialised from the base class's engine, so EngineFixture must have
    // made it by the time its own constructor ends.
    rt::Input& input = engine->subsystem<rt::Input>();
    rt::Physics& physics = engine->subsystem<rt::Physics>();
    std::vector<std::string> calls;
};

// Makes an object with a default box, one unit along each side, and a recorder. At the origin its
// front face is therefore at z = 0.5, facing the camera.
rt::SceneObject& addBox(rt::Scene& s, const char* name, glm::vec3 at) {
    auto& o = s.createObject(name);
    o.transform().position = at;
    o.addComponent<rt::BoxCollider>();
    o.addComponent<PointerRecorder>();
    return o;
}

TEST_F(PhysicsTest, DownDragAndUpGoToThePressedObjectWhereverThePointerGoes) {
    load([](rt::Scene& s) {
        auto& box = addBox(s, "Box", {0, 0, 0});
        box.addComponent<PointerRecorder>().setEnabled(false);  // disabled components get no hooks
        addBox(s, "Other", {3, 0, 0});
    });
    // The centre of the 1280x720 screen, so the ray runs along the view axis into the box at the
    // origin. The move is queued ahead of the button so that the press happens there.
    pointer({640, 360});
    button(true);
    frames(1);
    EXPECT_EQ(gLast.collider, obj("Box").getComponent<rt::BoxCollider>());
    // The ray comes from positive z and meets the front face of the unit box, half a unit before
    // its centre.
    EXPECT_NEAR(gLast.pressPoint.z, 0.5f, 1e-3f);
    // The distance counts from the near plane, not from the camera's position: the ray starts at z
    // = 10 - 0.3 = 9.7 and meets the face at z = 0.5, which leaves 9.2.
    EXPECT_NEAR(gLast.pressDistance, 10.0f - 0.5f - 0.3f, 1e-3f);
    pointer(screenOf({3, 0, 0}));  // over the other box, still dragging the first
    // Two held frames give two drags although the pointer moved only once, so a drag comes per
    // frame and not per movement. The frame of the press itself gave only the down.
    frames(2);
    EXPECT_EQ(gLast.position, screenOf({3, 0, 0}));
    button(false);
    // The first frame delivers the up; the second shows that nothing more follows once the button
    // is released.
    frames(2);
    // A press on nothing captures nothing, even when released over a collider.
    pointer({5, 5});
    button(true);
    frames(1);
    pointer({640, 360});
    button(false);
    frames(2);
    // The list covers both presses. The missed one adds no entry, not even an up on the box under
    // the release, and the disabled second recorder would have doubled the entries had it been
    // called.
    EXPECT_EQ(calls, (std::vector<std::string>{"Box.down", "Box.drag", "Box.drag", "Box.up"}));
    EXPECT_EQ(physics.pressedObject(), nullptr);
}

// What the ray from the camera through the pointer picks, with a sphere (radius 0.5) at z = 2 in
// front of a box at z = -2, both on the axis of view.
struct PickCase {
    const char* name;
    // Runs after the frame in load and with no frame before the press, so a case passes only if
    // picking sees the change without waiting for another step.
    std::function<void(rt::Scene&)> change;  // just before the press, in the frame of the press
    glm::vec3 aim;                           // world point under the pointer
    // Hook entries in order; empty when the ray should meet neither object.
    std::vector<std::string> expected;
};

class Picking : public PhysicsTest, public ::testing::WithParamInterface<PickCase> {};

// Near's front is at z = 2.5 and Far's at z = -1.5, so along the axis the sphere is met first
// unless the case changes that.
TEST_P(Picking, TheClosestHittableColliderTakesThePress) {
    load([](rt::Scene& s) {
        auto& near = s.createObject("Near");
        near.transform().position = {0, 0, 2};
        near.addComponent<rt::SphereCollider>();
        near.addComponent<PointerRecorder>();
        addBox(s, "Far", {0, 0, -2});
    });
    GetParam().change(scene());
    pointer(screenOf(GetParam().aim));
    button(true);
    frames(1);
    EXPECT_EQ(calls, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Picking,
    ::testing::Values(PickCase{"NearerCoversFarther", [](rt::Scene&) {}, {0, 0, 0}, {"Near.down"}},
                      PickCase{"DisabledColliderIsNotHit",
                               [](rt::Scene& s) {
                                   // Looking up the base type finds the sphere collider, so the
                                   // case does not depend on the concrete shape.
                                   s.find("Near")->getComponent<rt::Collider>()->setEnabled(false);
                               },
                               {0, 0, 0},
                               {"Far.down"}},
                      PickCase{"InactiveObjectIsNotHit",
                               [](rt::Scene& s) { s.find("Near")->setActive(false); },
                               {0, 0, 0},
                               {"Far.down"}},
                      PickCase{"ObjectBeingDestroyedIsNotHit",
                               [](rt::Scene& s) { s.destroy(*s.find("Near")); },
                               {0, 0, 0},
                               {"Far.down"}},
                      PickCase{"MovedObjectsAreWhereTheyAreNow",
                               [](rt::Scene& s) {
                                   // Puts the box's front at z = 4.5, ahead of the sphere's at
                                   // 2.5. A pick that used the positions of the last frame would
                                   // still report Near.
                                   s.find("Far")->transform().position = {0, 0, 4};
                               },
                               {0, 0, 0},
                               {"Far.down"}},
                      PickCase{"BesideBoth", [](rt::Scene&) {}, {0.8f, 0, 2}, {}},
                      PickCase{"ScaleGrowsTheSphere",
                               [](rt::Scene& s) {
                                   // The sphere takes the largest scale factor for its radius: 0.5
                                   // * 2 = 1. The aim 0.8 to the side, which misses a radius of
                                   // 0.5, now hits although the x scale is still 1.
                                   s.find("Near")->transform().scale = {1, 2, 1};
                               },
                               {0.8f, 0, 2},
                               {"Near.down"}}),
    [](const auto& i) { return std::string(i.param.name); });

// One collider alone against a ray; a big sphere stands in the way and must not matter.
struct SingleRayCase {
    const char* name;
    // Returns the collider under test. The lambdas spell out the reference return type because a
    // deduced one would drop the reference and return by value.
    std::function<rt::Collider&(rt::SceneObject&)> make;  // on an object at the origin
    rt::Ray ray;
    float maxDistance;
    // Measured from the ray's origin. A negative value stands for a miss, and normal is then not
    // looked at.
    float distance;  // < 0: a miss
    glm::vec3 normal;
};

class SingleRay : public PhysicsTest, public ::testing::WithParamInterface<SingleRayCase> {};

// Asks the collider itself instead of the whole world. The blocker spans z = 3 to 7 on the axis,
// so for rays from the front a world query would meet it before the target.
TEST_P(SingleRay, HitsWhereTheScaledPlacedShapeIs) {
    const SingleRayCase& c = GetParam();
    rt::Collider* target = nullptr;
    // Captures target by reference to bring the collider out of the scene builder; load builds the
    // scene before it returns, so target is set by the time it is used.
    load([&](rt::Scene& s) {
        auto& blocker = s.createObject("Blocker");
        blocker.transform().position = {0, 0, 5};
        blocker.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.radius = 2.0f});
        target = &c.make(s.createObject("Target"));
    });
    rt::RaycastHit hit;
    const bool hitIt = target->raycast(c.ray, c.maxDistance, hit);
    ASSERT_EQ(hitIt, c.distance >= 0.0f);
    // After a correct miss there is no hit data to compare.
    if (!hitIt) return;
    EXPECT_EQ(hit.collider, target);
    EXPECT_NEAR(hit.distance, c.distance, 2e-3f);
    // The dot product of two unit vectors is 1 only when they point the same way, so this checks
    // the direction with a single tolerance.
    EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
    EXPECT_NEAR(glm::distance(hit.point, c.ray.at(c.distance)), 0.0f, 2e-3f);
}

const rt::Ray kFromFront{{0, 0, 10}, {0, 0, -1}};
const rt::Ray kFromAbove{{0, 10, 0}, {0, -1, 0}};
const rt::Ray kFromRight{{10, 0, 0}, {-1, 0, 0}};

INSTANTIATE_TEST_SUITE_P(
    Physics, SingleRay,
    ::testing::Values(
        SingleRayCase{"Box",
                      [](rt::SceneObject& o) -> rt::Collider& {
                          // The long side lies along x and the ray runs along z, so the half depth
                          // of 0.5 counts: 10 - 0.5 = 9.5.
                          return o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {2, 1, 1}});
                      },
                      kFromFront,
                      100,
                      9.5f,
                      {0, 0, 1}},
        SingleRayCase{"RotatedBox",
                      [](rt::SceneObject& o) -> rt::Collider& {
                          // A quarter turn about y swings the side of length 2 onto the z axis.
                          // Its half length is 1, so the distance drops from 9.5 to 9.0.
                          o.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
                          return o.addComponent<rt::BoxCollider>(rt::BoxColliderDef{.size = {2, 1, 1}});
                      },
                      kFromFront,
                      100,
                      9.0f,
                      {0, 0, 1}},
        SingleRayCase{"ScaledBox",
                      [](rt::SceneObject& o) -> rt::Collider& {
                          // The unit box becomes 3 deep, with its front at z = 1.5: 10 - 1.5 =
                          // 8.5.
                          o.transform().scale = {1, 1, 3};
                          return o.addComponent<rt::BoxCollider>();
                      },
                      kFromFront,
                      100,
                      8.5f,
                      {0, 0, 1}},
        SingleRayCase{
            "SphereOffCentre",
            [](rt::SceneObject& o) -> rt::Collider& {
                // The centre offset and the radius add up: the front is at 1 + 0.5 = 1.5, so the
                // distance is 8.5.
                return o.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.center = {0, 0, 1}});
            },
            kFromFront,
            100,
            8.5f,
            {0, 0, 1}},
        SingleRayCase{
            "SphereCentreScaledWithTheObject",
            [](rt::SceneObject& o) -> rt::Collider& {
                // Scale applies to the offset as well as the radius: the centre moves to z = 2 and
                // the radius becomes 1, so the front is at 3 and the distance 7. Scaling the
                // radius alone would give 8.
                o.transform().scale = {2, 2, 2};
                return o.addComponent<rt::SphereCollider>(rt::SphereColliderDef{.center = {0, 0, 1}});
            },
            kFromFront,
            100,
            7.0f,
            {0, 0, 1}},
        SingleRayCase{
            "CapsuleAlongY",
            [](rt::SceneObject& o) -> rt::Collider& { return o.addComponent<rt::CapsuleCollider>(); },
            kFromAbove,
            100,
            9.0f,
            {0, 1, 0}},
        SingleRayCase{"CapsuleAlongX",
                      [](rt::SceneObject& o) -> rt::Collider& {
                          // Height is the full length including the round ends: 3 along x puts the
                          // tip at 1.5, so the distance is 8.5.
                          return o.addComponent<rt::CapsuleCollider>(
                              rt::CapsuleColliderDef{.height = 3.0f, .direction = rt::Axis::X});
                      },
                      kFromRight,
                      100,
                      8.5f,
                      {1, 0, 0}},
        SingleRayCase{"CapsuleStretched",
                      [](rt::SceneObject& o) -> rt::Collider& {
                          // The default capsule reaches y = 1, as CapsuleAlongY shows. Doubling
                          // the y scale moves the tip to 2 and cuts the distance from 9 to 8.
                          o.transform().scale = {1, 2, 1};
                          return o.addComponent<rt::CapsuleCollider>();
                      },
                      kFromAbove,
                      100,
                      8.0f,
                      {0, 1, 0}},
        SingleRayCase{
            "CapsuleSide",
            [](rt::SceneObject& o) -> rt::Collider& { return o.addComponent<rt::CapsuleCollider>(); },
            kFromFront,
            100,
            9.5f,
            {0, 0, 1}},
        SingleRayCase{
            "Beside",
            [](rt::SceneObject& o) -> rt::Collider& { return o.addComponent<rt::SphereCollider>(); },
            rt::Ray{{0.6f, 0, 10}, {0, 0, -1}},
            100,
            -1,
            {}},
        SingleRayCase{"TooShort",
                      [](rt::SceneObject& o) -> rt::Collider& { return o.addComponent<rt::BoxCollider>(); },
                      kFromFront,
                      9.0f,
                      -1,
                      {}},
        SingleRayCase{"Disabled",
                      [](rt::SceneObject& o) -> rt::
                                                 Collider& {
                                                     auto& c = o.addComponent<rt::BoxCollider>();
                                                     // Disabling must also stop a ray aimed directly at
                                                     // this collider, not only queries over the whole
                                                     // world.
                                                     c.setEnabled(false);
                                                     return c;
                                                 },
                      kFromFront,
                      100,
                      -1,
                      {}}),
    [](const auto& i) { return std::string(i.param.name); });

// A sphere (radius 0.5) on a child at its parent's origin: each change of the world scale, its
// parent's included, reaches the shape at the next step, and moves and turns that keep the scale keep
// the shape. The ray runs down the view 0.8 right of the world origin.
TEST_F(PhysicsTest, AChildsColliderTakesEveryNewWorldScaleAtTheNextStep) {
    rt::SphereCollider* sphere = nullptr;
    load([&](rt::Scene& s) {
        auto& parent = s.createObject("Parent");
        sphere = &parent.addChild("Child").addComponent<rt::SphereCollider>();
    });
    rt::SceneObject& parent = obj("Parent");
    rt::SceneObject& child = *parent.child("Child");
    struct Step {
        const char* what;
        std::function<void()> change;
        bool hit;
    };
    // The steps add up; each starts from the state the previous one left. A hit needs the radius
    // to exceed the sideways gap, which is 0.8 at first and 0.7 once the parent has moved 0.1
    // right. Radii by step: 0.5 misses, 1 hits for the next three, 0.5 misses 0.7, a radius set to
    // 1 hits, and a child scale of 0.5 brings it back to 0.5.
    const Step steps[] = {
        {"as made", [] {}, false},
        {"parent grown", [&] { parent.transform().scale = glm::vec3(2.0f); }, true},
        {"child turned, parent moved 0.1 right",
         [&] {
             child.transform().rotation = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
             parent.transform().position = {0.1f, 0, 0};
         },
         true},
        {"parent turned", [&] { parent.transform().rotation = glm::angleAxis(0.5f, glm::vec3(0, 1, 0)); }, true},
        {"parent shrunk back", [&] { parent.transform().scale = glm::vec3(1.0f); }, false},
        {"own radius grown", [&] { sphere->setRadius(1.0f); }, true},
        {"child shrunk", [&] { child.transform().scale = glm::vec3(0.5f); }, false},
    };
    for (const Step& step : steps) {
        step.change();
        // The frame is what carries a changed scale into the shape, so the ray is cast after it.
        frames(1);
        rt::RaycastHit hit;
        EXPECT_EQ(sphere->raycast(rt::Ray{{0.8f, 0, 10}, {0, 0, -1}}, 100.0f, hit), step.hit) << step.what;
    }
}

TEST_F(PhysicsTest, CollidersComeAndGoWithTheirObjectsAndScenes) {
    load([](rt::Scene& s) {
        addBox(s, "Box", {0, 0, 0});
        addBox(s, "Side", {3, 0, 0});
    });
    EXPECT_EQ(physics.colliderCount(), 2u);
    obj("Side").setActive(false);
    // No frame runs between the switch and the count: activation adds and removes colliders at
    // once.
    EXPECT_EQ(physics.colliderCount(), 1u);
    obj("Side").setActive(true);
    EXPECT_EQ(physics.colliderCount(), 2u);

    // A copy has a Bullet object of its own, where the copy is.
    auto& copy = scene().instantiate(obj("Box"));
    copy.transform().position = {-3, 0, 0};
    EXPECT_EQ(physics.colliderCount(), 3u);
    rt::RaycastHit hit;
    // At x = -3 only the copy lies on the ray. It was moved after being made and no frame has run
    // since, so the query must use its current place.
    ASSERT_TRUE(physics.raycast({{-3, 0, 10}, {0, 0, -1}}, 100, hit));
    EXPECT_EQ(hit.collider, copy.getComponent<rt::Collider>());

    // Destroying the pressed object ends the press: no drag or up, nothing left pointing at it.
    pointer({640, 360});
    button(true);
    frames(1);
    // Done while the button is still down, so the press has to be ended by the destruction and not
    // by a release.
    scene().destroy(obj("Box"));
    frames(1);
    // The side box and the copy remain.
    EXPECT_EQ(physics.colliderCount(), 2u);
    EXPECT_EQ(physics.pressedObject(), nullptr);
    button(false);
    frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"Box.down"}));

    // The persistent scene outlives a scene change, so its collider must still be counted after
    // the load below.
    auto& kept = engine->persistentScene().createObject("Kept");
    kept.addComponent<rt::SphereCollider>();
    engine->registerScene("Next",
                          [](rt::Scene& s) { s.createObject("Pill").addComponent<rt::CapsuleCollider>(); });
    engine->loadScene("Next");
    frames(1);
    EXPECT_EQ(physics.colliderCount(), 2u);  // the new scene's and the survivor's
}

TEST_F(PhysicsTest, AThrowingHookIsLoggedAndTheOthersStillRun) {
    load([](rt::Scene& s) {
        auto& box = s.createObject("Box");
        box.addComponent<rt::BoxCollider>();
        // Added ahead of the recorder so that the exception comes before the hook that must still
        // run.
        box.addComponent<Thrower>();
        box.addComponent<PointerRecorder>();
    });
    pointer({640, 360});
    button(true);
    frames(1);
    EXPECT_TRUE(log.contains("Exception in Thrower.onPointerDown on 'Box': boom"));
    EXPECT_EQ(calls, (std::vector<std::string>{"Box.down"}));
}

TEST_F(PhysicsTest, BadColliderDefinitionsAreRefused) {
    // One flat side is enough for the box to be refused; the other two sizes are valid here.
    EXPECT_THROW(rt::BoxCollider(rt::BoxColliderDef{.size = {1, 0, 1}}), std::invalid_argument);
    EXPECT_THROW(rt::SphereCollider(rt::SphereColliderDef{.radius = -1}), std::invalid_argument);
    EXPECT_THROW(rt::CapsuleCollider(rt::CapsuleColliderDef{.height = -1}), std::invalid_argument);
}

}  // namespace
