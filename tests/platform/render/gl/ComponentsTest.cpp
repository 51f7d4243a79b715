/*
 * Checks the render components and the generated pictures through their plain values, with no GL
 * context. Pictures are sampled pixel by pixel, and shapes are measured by corner radius and
 * signed distance. The component tests put objects in an empty scene loaded on first use, then
 * change a parameter, a transform or the game time and read the result back. Bad definitions must
 * throw when they are given, not later when drawn.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/Pictures.hpp"
#include "platform/render/Sky.hpp"
#include "platform/render/SpriteFrames.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using test::EngineFixture;

namespace {

// Turns u and v, from 0 to 1, into a pixel and returns its fourth byte. In a picture 128 wide, u =
// 0.5 gives column 64, and u = 1 would give 128, so it is held at 127. There is no lower clamp: u
// and v must not be negative.
std::uint8_t alphaAt(const rt::Picture& p, float u, float v) {
    const int x = std::min(p.width - 1, static_cast<int>(u * static_cast<float>(p.width)));
    const int y = std::min(p.height - 1, static_cast<int>(v * static_cast<float>(p.height)));
    return p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) +
                   static_cast<std::size_t>(x)) *
                      4 +
                  3];
}

// Where each shape has ink, and where it has none (u, v from the bottom left).
struct PictureCase {
    const char* name;
    glm::vec2 inside, outside;
};

class ShapePictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(ShapePictures, HaveTheirOutline) {
    const auto pic = rt::makePicture(GetParam().name, 128);
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->rgba.size(), 128u * 128u * 4u);
    // The alpha must be exactly full here and exactly zero at the other point, so a case's points
    // have to lie clear of any softened edge.
    EXPECT_EQ(alphaAt(*pic, GetParam().inside.x, GetParam().inside.y), 255);
    EXPECT_EQ(alphaAt(*pic, GetParam().outside.x, GetParam().outside.y), 0);
}

// v grows upwards, so the heart's empty point at 0.9 is the notch at its top and the star's at
// 0.12 is the gap between its lower points. The names end up in the test names, so they must be
// unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Names, ShapePictures,
                         ::testing::Values(PictureCase{"boton", {0.5f, 0.5f}, {0.005f, 0.995f}},
                                           PictureCase{"barra", {0.5f, 0.5f}, {0.02f, 0.02f}},
                                           PictureCase{"circulo", {0.5f, 0.5f}, {0.1f, 0.1f}},
                                           PictureCase{"estrella", {0.5f, 0.6f}, {0.5f, 0.12f}},
                                           PictureCase{"luna", {0.12f, 0.5f}, {0.7f, 0.5f}},
                                           PictureCase{"corazon", {0.3f, 0.65f}, {0.5f, 0.9f}},
                                           PictureCase{"suave", {0.5f, 0.5f}, {0.02f, 0.02f}}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(Pictures, PatternsAreOpaqueAndTwoToned) {
    for (const char* name : {"rayas", "lunares", "cuadros"}) {
        const auto pic = rt::makePicture(name, 64);
        ASSERT_TRUE(pic) << name;
        // Started at the opposite ends of the range, so the first pixel sets both.
        std::uint8_t lo = 255, hi = 0;
        for (std::size_t i = 0; i < pic->rgba.size(); i += 4) {
            ASSERT_EQ(pic->rgba[i + 3], 255) << name;
            // Only the red byte is measured, so the two tones of a pattern must differ in red by
            // more than 40.
            lo = std::min(lo, pic->rgba[i]);
            hi = std::max(hi, pic->rgba[i]);
        }
        EXPECT_GT(hi - lo, 40) << name;
    }
}

TEST(Pictures, UnknownNamesHaveNoneAndAreNoShape) {
    EXPECT_FALSE(rt::makePicture("no-such-picture"));
    EXPECT_EQ(rt::spriteShape("no-such-picture"), rt::SpriteShape::None);
    // A pattern has a picture but no outline, so it is no shape either, just like an unknown name.
    EXPECT_EQ(rt::spriteShape("rayas"), rt::SpriteShape::None);
    EXPECT_EQ(rt::spriteShape("boton"), rt::SpriteShape::Button);
    EXPECT_THROW(rt::makePicture("boton", 4), std::invalid_argument);
}

TEST(Pictures, ButtonCornersStayRoundWhateverTheProportions) {
    // A wide button's corners are the same as a square one's of its height.
    const float wide = rt::shapeCornerRadius(rt::SpriteShape::Button, {600.0f, 100.0f}, 1.0f);
    const float square = rt::shapeCornerRadius(rt::SpriteShape::Button, {100.0f, 100.0f}, 1.0f);
    EXPECT_EQ(wide, square);
    // A bar's radius is half its height, 100 / 2 = 50, which makes its ends half circles.
    EXPECT_EQ(rt::shapeCornerRadius(rt::SpriteShape::Bar, {600.0f, 100.0f}, 1.0f), 50.0f);
    // Inside at the middle, outside at the very corner.
    EXPECT_LT(rt::shapeDistance(rt::SpriteShape::Button, {0, 0}, {300, 50}, wide), 0.0f);
    // The half sizes put the corner at (300, 50). The point (299, 49) is inside the plain
    // rectangle but cut off by the rounding, so its distance is positive.
    EXPECT_GT(rt::shapeDistance(rt::SpriteShape::Button, {299, 49}, {300, 50}, wide), 0.0f);
}

TEST(Material, RefusesParametersThatAreNotNumbers) {
    rt::Material m;
    m.setFloat(rt::Material::kSmoothness, 0.7f);
    EXPECT_EQ(m.getFloat(rt::Material::kSmoothness), 0.7f);
    // A parameter that was never set gives the default passed by the caller.
    EXPECT_EQ(m.getFloat("_Other", 3.0f), 3.0f);
    // The refusal must come before anything is stored, as the next check finds no such parameter.
    EXPECT_THROW(m.setFloat("_Bad", std::nanf("")), std::invalid_argument);
    EXPECT_FALSE(m.hasFloat("_Bad"));
}

class RenderComponentsTest : public EngineFixture {
  protected:
    // The first call registers and loads an empty scene, and later calls add to that same one, so
    // a test can make several objects that see each other.
    rt::SceneObject& object(const std::string& name) {
        if (!engine->activeScene()) {
            engine->registerScene("S", [](rt::Scene&) {});
            engine->loadInitialScene("S");
        }
        return engine->activeScene()->createObject(name);
    }
};

TEST_F(RenderComponentsTest, MeshRenderersShareTheMeshesOfEqualDescriptions) {
    auto& a = object("A").addComponent<rt::MeshRenderer>(
        rt::MeshRendererDef{rt::MeshDesc::sphere(), {}, true, true});
    auto& b = object("B").addComponent<rt::MeshRenderer>(
        rt::MeshRendererDef{rt::MeshDesc::sphere(), {}, true, true});
    EXPECT_EQ(a.meshData(), b.meshData());
    // Only b moves to another mesh; a goes on with the sphere they shared.
    b.setMesh(rt::MeshDesc::box());
    EXPECT_NE(a.meshData(), b.meshData());
    // A refused description must leave the renderer as it was: the mesh described at the end is
    // still the box.
    EXPECT_THROW(b.setMesh(rt::MeshDesc::sphere(-1.0f)), std::invalid_argument);
    EXPECT_THROW(rt::MeshRenderer(rt::MeshRendererDef{rt::MeshDesc::sphere(0.0f), {}, true, true}),
                 std::invalid_argument);
    nlohmann::json j;
    b.describe(j);
    EXPECT_EQ(j["mesh"], "box");
}

TEST_F(RenderComponentsTest, ALightShinesAlongItsObjectsForwardAxis) {
    auto& o = object("Sol");
    auto& light = o.addComponent<rt::Light>();
    EXPECT_NEAR(glm::distance(light.direction(), glm::vec3(0, 0, -1)), 0.0f, 1e-5f);
    // Turning -90 degrees about X takes the forward axis from -Z to -Y, straight down. No frame
    // runs in between, so the direction has to come from the transform as it is when asked.
    o.transform().rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1, 0, 0));
    EXPECT_NEAR(glm::distance(light.direction(), glm::vec3(0, -1, 0)), 0.0f, 1e-5f);
    EXPECT_EQ(rt::Light::main(*engine->activeScene()), &light);
    rt::LightDef bad;
    bad.shadowStrength = 2.0f;
    EXPECT_THROW(light.setDef(bad), std::invalid_argument);
}

TEST_F(RenderComponentsTest, TheSkyTurnsByItsRotationParameter) {
    auto& sky = object("Cielo").addComponent<rt::Sky>();
    EXPECT_EQ(sky.rotation(), 0.0f);
    // The angle is kept in the material, so setting the parameter there is enough for rotation()
    // to give it.
    sky.material.setFloat(rt::Sky::kRotation, 45.0f);
    EXPECT_EQ(sky.rotation(), 45.0f);
    rt::SkyDef bad;
    bad.clouds = -1.0f;
    EXPECT_THROW(rt::Sky{bad}, std::invalid_argument);
}

struct FramesCase {
    const char* name;
    bool loop;
    double seconds;
    int frame;
};

// Takes the parameter through WithParamInterface, because TestWithParam would bring in a second
// testing::Test base beside the fixture's.
class SpriteFramePlayback : public RenderComponentsTest, public ::testing::WithParamInterface<FramesCase> {};

TEST_P(SpriteFramePlayback, StepsInGameTime) {
    // Three names give frames 0 to 2. At 4 frames a second, 0.6 s comes to 2.4, of which the whole
    // part counts.
    auto& frames = object("Ojos").addComponent<rt::SpriteFrames>(
        rt::SpriteFramesDef{{"circulo", "estrella", "corazon"}, 4.0f, GetParam().loop});
    seconds(GetParam().seconds);
    EXPECT_EQ(frames.frame(), GetParam().frame);
    EXPECT_EQ(frames.current(), frames.frames()[static_cast<std::size_t>(GetParam().frame)]);
}

// At 4 frames a second: 0.6 s is frame 2; 1.0 s is frame 4, which wraps to 1 or holds at 2.
INSTANTIATE_TEST_SUITE_P(Frames, SpriteFramePlayback,
                         ::testing::Values(FramesCase{"Early", true, 0.6, 2},
                                           FramesCase{"Wrapped", true, 1.0, 1},
                                           FramesCase{"Held", false, 1.0, 2}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(RenderComponentsTest, SpriteFramesSetByTheGameWrapOrHold) {
    auto& looping =
        object("A").addComponent<rt::SpriteFrames>(rt::SpriteFramesDef{{"a", "b", "c"}, 0.0f, true});
    // One before the first wraps to the last, index 2. A bare remainder would not do, since -1 % 3
    // is -1 in C++.
    looping.setFrame(-1);
    EXPECT_EQ(looping.current(), "c");
    auto& held =
        object("B").addComponent<rt::SpriteFrames>(rt::SpriteFramesDef{{"a", "b", "c"}, 0.0f, false});
    // Past the end without looping, 7 is held at the last index, 2.
    held.setFrame(7);
    EXPECT_EQ(held.current(), "c");
    seconds(1.0);
    EXPECT_EQ(held.current(), "c") << "without a frame rate, only the game moves it";
    // With no frames there is nothing to wrap or hold to, so an empty list is refused when
    // constructed.
    EXPECT_THROW(rt::SpriteFrames(rt::SpriteFramesDef{{}, 0.0f, true}), std::invalid_argument);
}

}  // namespace
