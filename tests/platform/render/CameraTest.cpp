/*
 * Checks how the camera converts between screen and world and how the main camera is chosen. The
 * fixture loads a scene with one tagged camera at the origin and keeps a pointer to it. The
 * mapping suite compares both directions of conversion with directions worked out from the field
 * of view and aspect ratio, and a further test repeats this for a moved and turned camera. The
 * remaining tests switch, flag, tag and destroy cameras, asking for the main one after each
 * change, and check that invalid definitions throw.
 */
#include "platform/render/Camera.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <stdexcept>

#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using zibu::test::EngineFixture;

namespace {

constexpr float kEps = 1e-4f;

// Compares each component separately and without stopping the test, so one run shows every
// component that is off.
void expectNear(const glm::vec3& a, const glm::vec3& b, float eps = kEps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// A 1280x720 screen and a 60 degree camera at the origin looking down -Z.
class CameraTest : public EngineFixture {
  protected:
    CameraTest() {
        engine->registerScene("S", [](rt::Scene& s) {
            auto& cam = s.createObject("Cam");
            // This camera is main through its tag alone; its definition leaves the main flag
            // unset.
            cam.setTag(rt::Camera::kMainCameraTag);
            cam.addComponent<rt::Camera>(rt::CameraDef{60.0f, 0.5f, 100.0f});
        });
        engine->loadInitialScene("S");
        // Fatal gtest assertions cannot be used in a constructor, so a missing camera shows up
        // only in a test that checks this pointer.
        camera = rt::Camera::main(*engine->activeScene());
    }
    rt::Camera* camera = nullptr;
    // Half the view's height at depth 1; multiplied by the aspect ratio it gives half the width.
    const float tanHalf = std::tan(glm::radians(30.0f));
    const float aspect = 1280.0f / 720.0f;
};

// Screen points and the view-space direction (at depth 1) under them.
struct ScreenCase {
    const char* name;
    float x, y;
    float dx, dy;  // multiples of tan(fov/2) * aspect and tan(fov/2)
};

class ScreenMapping : public CameraTest, public ::testing::WithParamInterface<ScreenCase> {};

// Screen coordinates start at the bottom left with y upwards. For TopRight the direction is about
// (1.026, 0.577, -1): tan 30 degrees is 0.577, and 0.577 * 16 / 9 is 1.026.
TEST_P(ScreenMapping, RaysAndPointsAgreeAtTheEdgesAndTheCentre) {
    ASSERT_NE(camera, nullptr);
    const ScreenCase& c = GetParam();
    const glm::vec3 view{c.dx * tanHalf * aspect, c.dy * tanHalf, -1.0f};

    const rt::Ray ray = camera->screenPointToRay(c.x, c.y);
    expectNear(ray.direction, glm::normalize(view));
    expectNear(ray.origin, view * 0.5f);  // on the near plane

    // The third argument is depth along the view axis, not distance along the ray, so scaling the
    // depth-1 vector by 10 gives the expected point even at the corners.
    expectNear(camera->screenToWorldPoint(c.x, c.y, 10.0f), view * 10.0f);
    // The way back is compared in pixels, where the numbers are in the hundreds, hence the wider
    // tolerance.
    expectNear(camera->worldToScreenPoint(view * 10.0f), {c.x, c.y, 10.0f}, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Camera, ScreenMapping,
                         ::testing::Values(ScreenCase{"Centre", 640, 360, 0, 0},
                                           ScreenCase{"BottomLeft", 0, 0, -1, -1},
                                           ScreenCase{"TopRight", 1280, 720, 1, 1},
                                           ScreenCase{"RightEdge", 1280, 360, 1, 0},
                                           ScreenCase{"TopEdge", 640, 720, 0, 1}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(CameraTest, APlacedCameraLooksDownItsLocalMinusZ) {
    rt::SceneObject& cam = camera->gameObject();
    cam.transform().position = {0, 3, 10};
    const glm::vec3 target{4, 3, 0};
    cam.transform().rotation = glm::quatLookAt(glm::normalize(target - cam.transform().position), {0, 1, 0});

    // The target lies on the view axis, so it lands at the screen's centre and its depth equals
    // its distance, the root of 4² + 10², about 10.77.
    expectNear(camera->worldToScreenPoint(target), {640, 360, glm::length(target - glm::vec3(0, 3, 10))},
               1e-3f);
    const rt::Ray ray = camera->screenPointToRay(640, 360);
    expectNear(ray.direction, glm::normalize(target - glm::vec3(0, 3, 10)));
    // Up on the screen is up in the world for a level camera.
    EXPECT_GT(camera->screenToWorldPoint(640, 720, 5).y, 3.0f);
    // Behind the camera: negative depth.
    EXPECT_LT(camera->worldToScreenPoint({-4, 3, 20}).z, 0.0f);
}

TEST_F(CameraTest, TheMainCameraIsFlaggedOrTaggedActiveAndEnabled) {
    rt::Scene& s = *engine->activeScene();
    auto& other = s.createObject("Other").addComponent<rt::Camera>();
    EXPECT_EQ(rt::Camera::main(s), camera);  // untagged, unflagged: not main
    camera->setEnabled(false);
    EXPECT_EQ(rt::Camera::main(s), nullptr);
    other.setMain(true);
    EXPECT_EQ(rt::Camera::main(s), &other);
    other.gameObject().setActive(false);
    EXPECT_EQ(rt::Camera::main(s), nullptr);
    // A surviving camera serves every scene.
    auto& kept = engine->persistentScene().createObject("Kept").addComponent<rt::Camera>(
        rt::CameraDef{.isMain = true});
    EXPECT_EQ(rt::Camera::main(s), &kept);
}

TEST_F(CameraTest, TheMainCameraFollowsCamerasSwitchedOnRetaggedOrGone) {
    // Asked every frame, the answer is kept between changes: each kind of change must show.
    rt::Scene& s = *engine->activeScene();
    // Flagged but later in scene order, so the tagged camera still wins: flag and tag count alike
    // and order decides.
    auto& later = s.createObject("Later").addComponent<rt::Camera>(rt::CameraDef{.isMain = true});
    EXPECT_EQ(rt::Camera::main(s), camera);
    camera->setEnabled(false);
    EXPECT_EQ(rt::Camera::main(s), &later);
    camera->setEnabled(true);
    EXPECT_EQ(rt::Camera::main(s), camera) << "the first in scene order, switched on again";
    camera->gameObject().setTag("Untagged");
    EXPECT_EQ(rt::Camera::main(s), &later);
    // The flag alone restores it, as its tag has just been taken away.
    camera->setMain(true);
    EXPECT_EQ(rt::Camera::main(s), camera);
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(rt::Camera::main(s), camera);
    // The last use of the camera pointer; the object goes at the end of the next frame, after
    // which it must not be followed.
    s.destroy(camera->gameObject());
    EXPECT_EQ(rt::Camera::main(s), &later) << "going at the end of the frame is gone already";
    engine->frame(1.0 / 60.0);
    EXPECT_EQ(rt::Camera::main(s), &later);
}

TEST_F(CameraTest, BadDefinitionsAreRefused) {
    // Both ends of the range are excluded: the tangent of half the angle is 0 at 0 degrees and has
    // no finite value at 180.
    EXPECT_THROW(rt::Camera(rt::CameraDef{.fieldOfView = 0.0f}), std::invalid_argument);
    EXPECT_THROW(rt::Camera(rt::CameraDef{.fieldOfView = 180.0f}), std::invalid_argument);
    EXPECT_THROW(rt::Camera(rt::CameraDef{.nearClip = 0.0f}), std::invalid_argument);
    // Equal planes leave no depth between them, so far must be strictly greater than near.
    EXPECT_THROW(rt::Camera(rt::CameraDef{.nearClip = 5.0f, .farClip = 5.0f}), std::invalid_argument);
    EXPECT_THROW(camera->setClipPlanes(2.0f, 1.0f), std::invalid_argument);
    EXPECT_FLOAT_EQ(camera->nearClip(), 0.5f);  // a refused change leaves it as it was
}

}  // namespace
