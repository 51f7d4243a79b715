#include "platform/render/gl/GlRenderer.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "platform/anim/ParticleEffect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/ParticleRenderer.hpp"
#include "platform/render/Sky.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/platform/render/gl/GlContext.hpp"
#include "tests/support/TempDir.hpp"

using namespace zibu;

namespace {

constexpr glm::vec4 kRed{0.90f, 0.25f, 0.25f, 1.0f};
constexpr glm::vec4 kBlue{0.35f, 0.62f, 0.98f, 1.0f};
constexpr glm::vec4 kInk{0.20f, 0.14f, 0.30f, 1.0f};

glm::vec4 toFloat(glm::u8vec4 p) {
    return glm::vec4(p) / 255.0f;
}
float luminance(glm::vec4 c) {
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}
float chroma(glm::vec4 c) {
    return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
}
bool near(glm::u8vec4 p, glm::vec4 want, float tolerance) {
    const glm::vec4 c = toFloat(p);
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
rt::MeshRenderer& mesh(rt::SceneObject& o, const rt::MeshDesc& d, glm::vec4 color) {
    rt::MeshRendererDef def;
    def.mesh = d;
    def.material.color = color;
    return o.addComponent<rt::MeshRenderer>(def);
}
rt::SceneObject& uiObject(rt::SceneObject& parent, const std::string& name, glm::vec2 anchor,
                          glm::vec2 size) {
    auto& o = parent.addChild(name);
    rt::RectUI r;
    r.anchorMin = r.anchorMax = anchor;
    r.sizeDelta = size;
    o.addComponent<rt::RectUI>(r);
    return o;
}

// A red ball before a camera, over a floor under a warm sun and a sky, with a canvas holding a blue
// button and a dark sign that reads "¡Ñandú!".
void buildScene(rt::Scene& s) {
    auto& cam = s.createObject("Camara");
    cam.setTag(rt::Camera::kMainCameraTag);
    cam.transform().position = {0.0f, 0.6f, 6.0f};
    cam.addComponent<rt::Camera>();
    auto& sun = s.createObject("Sol");
    sun.transform().rotation =
        glm::quatLookAt(glm::normalize(glm::vec3(-0.3f, -1.0f, -0.4f)), glm::vec3(0, 1, 0));
    sun.addComponent<rt::Light>();
    s.createObject("Cielo").addComponent<rt::Sky>();
    auto& floor = s.createObject("Suelo");
    floor.transform().position = {0.0f, -1.0f, 0.0f};
    mesh(floor, rt::MeshDesc::plane(30.0f, 30.0f), {0.96f, 0.86f, 0.72f, 1.0f}).castShadows = false;
    mesh(s.createObject("Bola"), rt::MeshDesc::sphere(1.6f), kRed);

    auto& canvas = s.createObject("Interfaz");
    canvas.addComponent<rt::Canvas>();
    auto& button = uiObject(canvas, "BotonPrueba", {0.18f, 0.16f}, {360.0f, 140.0f});
    auto& img = button.addComponent<rt::Image>();
    img.color = kBlue;
    img.sprite = "boton";
    button.addComponent<rt::Button>();
    auto& sign = uiObject(canvas, "Cartel", {0.5f, 0.86f}, {720.0f, 170.0f});
    auto& back = sign.addComponent<rt::Image>();
    back.color = kInk;
    back.sprite = "panel";
    auto& title = uiObject(sign, "Titulo", {0.5f, 0.5f}, {700.0f, 160.0f});
    auto& t = title.addComponent<rt::Text>();
    t.text = "¡Ñandú!";
    t.fontSize = 96.0f;
    t.color = {1.0f, 1.0f, 1.0f, 1.0f};
}

// The same scene under a sun from straight above, so that a shadow falls right under its caster.
void buildSunAboveScene(rt::Scene& s) {
    buildScene(s);
    s.find("Sol")->transform().rotation = glm::quatLookAt(glm::vec3(0, -1, 0), glm::vec3(0, 0, -1));
}

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(gl.ok()) << gl.error();
        renderer = std::make_unique<rt::gl::GlRenderer>(log);
        std::string error;
        ASSERT_TRUE(renderer->init(error)) << error;
    }
    rt::Engine& makeEngine(int width, int height, const std::function<void(rt::Scene&)>& build = buildScene) {
        engine.reset();
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.screenWidth = width;
        cfg.screenHeight = height;
        engine = std::make_unique<rt::Engine>(cfg, log);
        engine->registerScene("Prueba", build);
        engine->loadInitialScene("Prueba");
        return *engine;
    }
    rt::PixelImage frame(const std::string& shot = "") {
        renderer->render(*engine, engine->screenWidth(), engine->screenHeight());
        rt::PixelImage img = renderer->readPixels();
        if (!shot.empty()) test::keepShot(img, shot);
        return img;
    }
    rt::SceneObject& object(const std::string& name) { return *engine->activeScene()->find(name); }
    rt::UIRect rectOf(const std::string& name) {
        return engine->subsystem<rt::UISystem>().pixelRect(object(name));
    }
    glm::vec2 projected(const std::string& name) {
        const rt::Camera* cam = rt::Camera::main(*engine->activeScene());
        return glm::vec2(cam->worldToScreenPoint(object(name).worldPosition()));
    }
    // The picture's colour, and its brightness, where a point of the world is drawn.
    glm::vec4 colourAt(const rt::PixelImage& img, glm::vec3 p) {
        const glm::vec3 at = rt::Camera::main(*engine->activeScene())->worldToScreenPoint(p);
        return toFloat(img.at(static_cast<int>(at.x), static_cast<int>(at.y)));
    }
    float floorAt(const rt::PixelImage& img, glm::vec3 p) { return luminance(colourAt(img, p)); }
    // Pixels of the rectangle brighter than `level`.
    static int brightPixels(const rt::PixelImage& img, const rt::UIRect& r, float level) {
        int n = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x)
                if (luminance(toFloat(img.at(x, y))) > level) ++n;
        return n;
    }

    test::GlContext gl{480, 320};  // the window's size, for what is drawn into it
    test::TempDir dir;
    rt::Log log{false};
    std::unique_ptr<rt::Engine> engine;
    std::unique_ptr<rt::gl::GlRenderer> renderer;
};

TEST_F(RendererTest, DrawsTheBallTheButtonAndTheText) {
    makeEngine(960, 540);
    const rt::PixelImage img = frame("scene");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ASSERT_EQ(img.width, 960);
    ASSERT_EQ(img.height, 540);

    const glm::vec2 ball = projected("Bola");
    const glm::vec4 c = toFloat(img.at(static_cast<int>(ball.x), static_cast<int>(ball.y)));
    EXPECT_GT(c.r, 0.5f);
    EXPECT_GT(c.r, 1.6f * c.g);
    EXPECT_GT(c.r, 1.6f * c.b);

    const rt::UIRect b = rectOf("BotonPrueba");
    const glm::vec2 mid = b.center();
    EXPECT_TRUE(near(img.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue, 0.06f));
    // The corners are round: the very corner of the rectangle shows what is behind.
    EXPECT_FALSE(near(img.at(static_cast<int>(b.x) + 1, static_cast<int>(b.y + b.h) - 2), kBlue, 0.2f));

    const rt::UIRect sign = rectOf("Cartel");
    const int ink = brightPixels(img, sign, 0.85f);
    EXPECT_GT(ink, 1500) << "the white letters are there";
    EXPECT_LT(ink, static_cast<int>(sign.w * sign.h * 0.5f)) << "and they are letters, not a white block";
}

TEST_F(RendererTest, TheLastFrameIsWrittenAsAPngOfTheSamePixels) {
    makeEngine(320, 200);
    const rt::PixelImage img = frame();
    const auto path = dir.path() / "shot.png";
    std::string error;
    ASSERT_TRUE(rt::writePng(path, img, &error)) << error;
    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    EXPECT_TRUE(std::equal(img.rgba.begin(), img.rgba.end(), data));
    stbi_image_free(data);
    EXPECT_FALSE(rt::writePng(dir.path() / "no-such-folder" / "x.png", img, &error));
}

// The layout follows the screen, and the pixels follow the layout, whatever the window's shape.
class ScreenShapes : public RendererTest, public ::testing::WithParamInterface<glm::ivec2> {};

TEST_P(ScreenShapes, TheButtonAndTheTextSitWhereTheLayoutPutsThem) {
    const glm::ivec2 size = GetParam();
    makeEngine(size.x, size.y);
    const rt::PixelImage img = frame("screen-" + std::to_string(size.x) + "x" + std::to_string(size.y));
    ASSERT_EQ(img.width, size.x);
    const glm::vec2 mid = rectOf("BotonPrueba").center();
    EXPECT_TRUE(near(img.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue, 0.06f));
    EXPECT_GT(brightPixels(img, rectOf("Cartel"), 0.85f), 300);
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenShapes,
                         ::testing::Values(glm::ivec2(800, 600), glm::ivec2(1280, 720),
                                           glm::ivec2(1920, 1080), glm::ivec2(600, 900),
                                           glm::ivec2(720, 1280)));

struct ButtonState {
    const char* name;
    bool pressed, interactable;
};

class ButtonStates : public RendererTest, public ::testing::WithParamInterface<ButtonState> {};

TEST_P(ButtonStates, ShowHowTheButtonCanBeUsed) {
    makeEngine(640, 360);
    const glm::vec2 mid = rectOf("BotonPrueba").center();
    const glm::vec4 normal = toFloat(frame().at(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    auto* b = object("BotonPrueba").getComponent<rt::Button>();
    b->pressed = GetParam().pressed;
    b->interactable = GetParam().interactable;
    const glm::vec4 now = toFloat(
        frame(std::string("button-") + GetParam().name).at(static_cast<int>(mid.x), static_cast<int>(mid.y)));
    if (GetParam().pressed) {
        EXPECT_NEAR(luminance(now), luminance(normal) * 0.8f, 0.04f) << "pressed is darker";
        EXPECT_GT(chroma(now), 0.4f) << "but keeps its colour";
    }
    if (!GetParam().interactable) {
        EXPECT_LT(chroma(now), chroma(normal) * 0.4f) << "greyed out";
    }
}

INSTANTIATE_TEST_SUITE_P(States, ButtonStates,
                         ::testing::Values(ButtonState{"pressed", true, true},
                                           ButtonState{"unusable", false, false}),
                         [](const auto& state) { return std::string(state.param.name); });

TEST_F(RendererTest, SlidersAndFilledBarsShowTheirValue) {
    makeEngine(800, 450, [](rt::Scene& s) {
        buildScene(s);
        auto& canvas = *s.find("Interfaz");
        auto& slider = uiObject(canvas, "Volumen", {0.6f, 0.3f}, {600.0f, 50.0f});
        slider.addComponent<rt::Image>().color = {0.3f, 0.25f, 0.35f, 0.35f};
        slider.addComponent<rt::Slider>().setValueWithoutNotify(0.25f);
        auto& track = uiObject(canvas, "Barra", {0.6f, 0.5f}, {600.0f, 50.0f});
        auto& fill = track.addComponent<rt::Image>();
        fill.color = {0.3f, 0.85f, 0.4f, 1.0f};
        fill.sprite = "barra";
        fill.type = rt::Image::Type::Filled;
        fill.setFill(0.5f);
    });
    const rt::PixelImage img = frame("slider-and-bar");
    auto sample = [&](const std::string& name, float along, float up = 0.0f) {
        const rt::UIRect r = rectOf(name);
        return img.at(static_cast<int>(r.x + r.w * along), static_cast<int>(r.y + r.h * (0.5f + up)));
    };
    const glm::vec4 filled = toFloat(sample("Volumen", 0.1f)), empty = toFloat(sample("Volumen", 0.8f));
    EXPECT_GT(filled.r, filled.b + 0.3f) << "warm fill up to the value";
    EXPECT_LT(chroma(empty), 0.2f) << "a quiet track after it";
    EXPECT_GT(luminance(toFloat(sample("Volumen", 0.25f, 0.3f))), 0.85f) << "a light knob at the value";
    const glm::vec4 green{0.3f, 0.85f, 0.4f, 1.0f};
    EXPECT_TRUE(near(sample("Barra", 0.25f), green, 0.1f));
    EXPECT_FALSE(near(sample("Barra", 0.75f), green, 0.2f));
}

TEST_F(RendererTest, TransparentSurfacesBlendOverWhatIsBehindThemButNotOverWhatIsInFront) {
    makeEngine(480, 320, [](rt::Scene& s) {
        buildScene(s);
        auto& glass = s.createObject("Cristal");
        glass.transform().position = {0.0f, 0.0f, 2.0f};
        mesh(glass, rt::MeshDesc::sphere(0.6f), {0.1f, 0.3f, 1.0f, 0.5f}).material.transparent = true;
        auto& hidden = s.createObject("Oculta");
        hidden.transform().position = {0.0f, 0.0f, -3.0f};
        hidden.transform().scale = glm::vec3(0.5f);
        mesh(hidden, rt::MeshDesc::sphere(1.0f), {0.1f, 1.0f, 0.1f, 0.5f}).material.transparent = true;
    });
    const rt::PixelImage img = frame("transparent");
    const glm::vec2 p = projected("Cristal");
    const glm::vec4 front = toFloat(img.at(static_cast<int>(p.x), static_cast<int>(p.y)));
    EXPECT_GT(front.b, 0.35f) << "the glass tints what is behind it";
    EXPECT_GT(front.r, 0.25f) << "and the red ball shows through";
    const glm::vec4 behind = toFloat(img.at(static_cast<int>(p.x), static_cast<int>(p.y) + 40));
    EXPECT_LT(behind.g, behind.r) << "the green ball behind the red one stays hidden";
}

TEST_F(RendererTest, UnlitPicturedSurfacesShowTheirColourAndPattern) {
    makeEngine(400, 400, [](rt::Scene& s) {
        buildScene(s);
        auto& board = s.createObject("Tablero");
        board.transform().position = {0.0f, 0.6f, 4.0f};
        board.transform().rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0));
        auto& mr = mesh(board, rt::MeshDesc::plane(1.2f, 1.2f), {0.2f, 0.8f, 0.4f, 1.0f});
        mr.material.mainTexture = "cuadros";
        mr.material.setFloat(rt::Material::kUnlit, 1.0f);
    });
    const rt::PixelImage img = frame("unlit");
    const glm::vec2 p = projected("Tablero");
    int plain = 0, shaded = 0;
    for (int dy = -60; dy <= 60; dy += 6)
        for (int dx = -60; dx <= 60; dx += 6) {
            const glm::u8vec4 c = img.at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy);
            if (near(c, {0.2f, 0.8f, 0.4f, 1.0f}, 0.02f)) ++plain;
            if (near(c, {0.15f, 0.6f, 0.3f, 1.0f}, 0.02f)) ++shaded;
        }
    EXPECT_GT(plain, 40);
    EXPECT_GT(shaded, 40);
}

TEST_F(RendererTest, TheBallCastsAShadowOnTheFloorUnderIt) {
    makeEngine(480, 320, buildSunAboveScene);
    const glm::vec3 under{0.0f, -1.0f, 0.4f}, away{2.6f, -1.0f, 0.4f};
    const rt::PixelImage shadowed = frame("shadow");
    auto* sun = object("Sol").getComponent<rt::Light>();
    rt::LightDef def = sun->def();
    def.shadows = false;
    sun->setDef(def);
    const rt::PixelImage plain = frame();
    EXPECT_LT(floorAt(shadowed, under), floorAt(plain, under) - 0.06f);
    EXPECT_NEAR(floorAt(shadowed, away), floorAt(plain, away), 0.01f);
}

TEST_F(RendererTest, AShadowFollowsItsCasterTheFrameItMovesAfterStandingStill) {
    // What stands still is drawn into a shadow map kept between frames: moving off must not leave
    // the old shadow behind, nor lose the new one.
    makeEngine(480, 320, buildSunAboveScene);
    const glm::vec3 under{0.0f, -1.0f, 0.4f}, away{2.6f, -1.0f, 0.4f};
    for (int i = 0; i < 40; ++i) frame();
    const rt::PixelImage still = frame();
    EXPECT_LT(floorAt(still, under), floorAt(still, away) - 0.06f);
    object("Bola").transform().position.x = away.x;
    const rt::PixelImage moved = frame();
    EXPECT_LT(floorAt(moved, away), floorAt(moved, under) - 0.06f);
    EXPECT_NEAR(floorAt(moved, under), floorAt(still, away), 0.01f);
}

TEST_F(RendererTest, TheShadowStaysUnderItsCasterWhenTheCameraMovesAfterResting) {
    // While the view rests, the still scene is kept as drawn: a moved camera must not see the shadow
    // at the old pixels, and once at rest again it must look as it did before it was kept.
    makeEngine(480, 320, buildSunAboveScene);
    const glm::vec3 under{0.0f, -1.0f, 0.4f}, away{2.6f, -1.0f, 0.4f};
    for (int i = 0; i < 40; ++i) frame();
    object("Camara").transform().position.x = 1.2f;
    const rt::PixelImage moved = frame();
    EXPECT_LT(floorAt(moved, under), floorAt(moved, away) - 0.06f);
    for (int i = 0; i < 3; ++i) frame();
    const rt::PixelImage rested = frame();
    EXPECT_NEAR(floorAt(rested, under), floorAt(moved, under), 0.01f);
    EXPECT_NEAR(floorAt(rested, away), floorAt(moved, away), 0.01f);
}

// The shadow tests' scene under a sun from straight above, with a blue box on the floor beside the ball.
void buildRestingScene(rt::Scene& s) {
    buildSunAboveScene(s);
    auto& box = s.createObject("Caja");
    box.transform().position = {2.2f, -0.5f, 0.4f};
    // Casting no shadow, so that only the kept scene, not the shadow map, tells of its changes.
    mesh(box, rt::MeshDesc::box({1.0f, 1.0f, 1.0f}), kBlue).castShadows = false;
}

float largestDifference(const rt::PixelImage& a, const rt::PixelImage& b) {
    float most = 0.0f;
    for (std::size_t i = 0; i < a.rgba.size(); ++i)
        most =
            std::max(most, std::abs(static_cast<float>(a.rgba[i]) - static_cast<float>(b.rgba[i])) / 255.0f);
    return most;
}

TEST_F(RendererTest, WhatMovesUnderAStillCasterIsInItsShadow) {
    // What stands still shades what moves through its own map: a slab overhead, still for a while,
    // darkens the top of the ball swaying under it, and no longer once it is moved aside.
    makeEngine(480, 320, [](rt::Scene& s) {
        buildSunAboveScene(s);
        auto& slab = s.createObject("Techo");
        slab.transform().position = {0.0f, 1.3f, 0.0f};
        mesh(slab, rt::MeshDesc::box({1.8f, 0.1f, 1.8f}), kBlue);
    });
    auto& ball = object("Bola").transform();
    const glm::vec3 top{0.0f, 0.55f, 0.55f};
    const auto settled = [&] {
        rt::PixelImage img;
        for (int i = 0; i < 45; ++i) {
            ball.position.x = i % 2 ? 0.02f : 0.0f;
            img = frame();
        }
        return img;
    };
    const rt::PixelImage under = settled();
    object("Techo").transform().position.x = 6.0f;
    const rt::PixelImage aside = settled();
    EXPECT_LT(luminance(colourAt(under, top)), luminance(colourAt(aside, top)) - 0.06f);
}

TEST_F(RendererTest, AFrameDrawnFromTheKeptStillSceneLooksAsOneDrawnInFull) {
    // While the view rests, the still surfaces are drawn once and kept; the ball, moving to and fro,
    // is drawn over them each frame with its shadow on the kept floor.
    makeEngine(480, 320, buildRestingScene);
    auto& ball = object("Bola").transform();
    for (int i = 0; i < 40; ++i) {
        ball.position.x = i % 2 ? 0.3f : 0.0f;
        frame();
    }
    ball.position.x = 0.0f;
    const rt::PixelImage kept = frame("kept_scene");
    ball.position.x = 0.3f;
    frame();
    ball.position.x = 0.0f;
    // A new picture puts whatever was drawn from the old ones out of date: this frame is drawn in full.
    renderer->setPicture("otra", rt::Picture{1, 1, {255, 255, 255, 255}});
    const rt::PixelImage full = frame("full_scene");
    ASSERT_EQ(kept.rgba.size(), full.rgba.size());
    EXPECT_LE(largestDifference(kept, full), 2.0f / 255.0f);
}

TEST_F(RendererTest, AKeptFrameUnderATurningSkyLooksAsOneDrawnInFull) {
    // The kept scene holds the sky too, turned in steps of a pixel: its pixels alone are drawn again
    // when it steps, and only what is drawn over the kept scene is filtered anew.
    makeEngine(480, 320, buildRestingScene);
    auto& ball = object("Bola").transform();
    rt::Material& sky = object("Cielo").getComponent<rt::Sky>()->material;
    const auto turnTo = [&](float degrees) { sky.setFloat(rt::Sky::kRotation, degrees); };
    for (int i = 0; i < 40; ++i) {
        ball.position.x = i % 2 ? 0.3f : 0.0f;
        turnTo(0.05f * static_cast<float>(i));
        frame();
    }
    const rt::PixelImage before = frame();
    turnTo(30.0f);
    const rt::PixelImage stepped = frame("kept_sky_step");
    // The sky at the top turned; the ground at the bottom did not.
    const auto rowsDiffer = [&](int y0, int y1) {  // rows from the bottom
        float most = 0.0f;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < before.width; ++x)
                most = std::max(most, glm::distance(toFloat(before.at(x, y)), toFloat(stepped.at(x, y))));
        return most;
    };
    EXPECT_GT(rowsDiffer(before.height - 40, before.height), 0.03f);
    EXPECT_LT(rowsDiffer(0, 30), 2.5f / 255.0f);
    ball.position.x = 0.3f;
    frame();
    ball.position.x = 0.0f;
    const rt::PixelImage kept = frame();
    renderer->setPicture("otra", rt::Picture{1, 1, {255, 255, 255, 255}});
    const rt::PixelImage full = frame();
    ASSERT_EQ(kept.rgba.size(), full.rgba.size());
    EXPECT_LE(largestDifference(kept, full), 2.0f / 255.0f);
}

TEST_F(RendererTest, ACameraThatSlidesShowsTheSkyAsDrawnAfresh) {
    // Where the camera only slides, the sky is copied from a picture of it, made again when it turns.
    makeEngine(480, 320, buildRestingScene);
    auto& camera = object("Camara").transform();
    rt::Material& sky = object("Cielo").getComponent<rt::Sky>()->material;
    const auto skyAsFresh = [&](const std::string& label) {
        camera.position.x += 0.02f;  // still sliding: no kept scene forms
        const rt::PixelImage slid = frame();
        rt::gl::GlRenderer fresh(log);
        std::string error;
        ASSERT_TRUE(fresh.init(error)) << error;
        fresh.render(*engine, 480, 320);
        const rt::PixelImage drawn = fresh.readPixels();
        SCOPED_TRACE(label);
        ASSERT_EQ(slid.rgba.size(), drawn.rgba.size());
        float most = 0.0f;
        for (int y = slid.height - 40; y < slid.height; ++y)  // the top rows (from the bottom up): sky alone
            for (int x = 0; x < 480; ++x)
                most = std::max(most, glm::distance(toFloat(slid.at(x, y)), toFloat(drawn.at(x, y))));
        EXPECT_LE(most, 1.0f / 255.0f);
    };
    for (int i = 0; i < 12; ++i) {
        camera.position.x = 0.02f * static_cast<float>(i);
        frame();
    }
    skyAsFresh("sliding");
    sky.setFloat(rt::Sky::kRotation, 40.0f);
    camera.position.x += 0.02f;
    frame();
    skyAsFresh("turned, then sliding");
}

TEST_F(RendererTest, AMovingObjectInANewPlaceLooksAsDrawnInFull) {
    // Only where a frame draws over the kept scene is it copied into the frame: the ball moved where
    // it never was, then partly over where it was two frames before (its old pixels left there), must
    // read back whole and without a trace of where it was.
    makeEngine(480, 320, buildRestingScene);
    auto& ball = object("Bola").transform();
    for (int i = 0; i < 40; ++i) {
        ball.position.x = i % 2 ? 0.3f : 0.0f;
        frame();
    }
    const float places[] = {-2.4f, 0.9f};
    std::vector<rt::PixelImage> kept;
    for (float x : places) {
        ball.position.x = x;
        kept.push_back(frame(kept.empty() ? "kept_new_place" : ""));
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        ball.position.x = places[i];
        renderer->setPicture("otra" + std::to_string(i), rt::Picture{1, 1, {255, 255, 255, 255}});
        const rt::PixelImage full = frame();
        SCOPED_TRACE(places[i]);
        ASSERT_EQ(kept[i].rgba.size(), full.rgba.size());
        EXPECT_LE(largestDifference(kept[i], full), 2.0f / 255.0f);
    }
}

struct StillChange {
    const char* name;
    std::function<void(rt::SceneObject&)> change;
    bool movedAcross;  // the box is to be seen where it was mirrored across the ball
    bool warmer;       // where it was, it turned warm
};
class StillChanges : public RendererTest, public ::testing::WithParamInterface<StillChange> {};

TEST_P(StillChanges, ShowInTheNextFrameAndAfterwards) {
    makeEngine(480, 320, buildRestingScene);
    const glm::vec3 was{2.2f, -0.5f, 0.9f}, across{-2.2f, -0.5f, 0.9f};  // the box's front, and mirrored
    for (int i = 0; i < 40; ++i) frame();
    const glm::vec4 box = colourAt(frame(), was);
    const StillChange& c = GetParam();
    c.change(object("Caja"));
    // The frame after the change, the next (the still scene kept again) and one after the box has
    // settled once more.
    for (int n : {1, 1, 40}) {
        for (int i = 1; i < n; ++i) frame();
        const rt::PixelImage img = frame();
        SCOPED_TRACE(c.name + std::string(" after ") + std::to_string(n));
        const glm::vec4 there = colourAt(img, was);
        EXPECT_GT(glm::distance(glm::vec3(there), glm::vec3(box)), 0.15f);
        if (c.movedAcross) {
            EXPECT_LT(glm::distance(glm::vec3(colourAt(img, across)), glm::vec3(box)), 0.08f);
        }
        if (c.warmer) {
            EXPECT_GT(there.r, there.b + 0.15f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Box, StillChanges,
    ::testing::Values(
        StillChange{"moved", [](rt::SceneObject& o) { o.transform().position.x = -2.2f; }, true, false},
        StillChange{"recoloured",
                    [](rt::SceneObject& o) {
                        o.getComponent<rt::MeshRenderer>()->material.color = {0.95f, 0.85f, 0.2f, 1.0f};
                    },
                    false, true},
        StillChange{"hidden", [](rt::SceneObject& o) { o.setActive(false); }, false, false}),
    [](const ::testing::TestParamInfo<StillChange>& p) { return std::string(p.param.name); });

// The resting scene with a filled bar on its canvas.
void buildRestingSceneWithBar(rt::Scene& s) {
    buildRestingScene(s);
    auto& bar = uiObject(*s.find("Interfaz"), "Barra", {0.7f, 0.35f}, {500.0f, 60.0f});
    auto& fill = bar.addComponent<rt::Image>();
    fill.color = {0.3f, 0.85f, 0.4f, 1.0f};
    fill.sprite = "barra";
    fill.type = rt::Image::Type::Filled;
    fill.setFill(0.5f);
}

// While the scene rests and the interface draws the same, frames start from a copy of both put
// together and draw the filter and the interface again only where the scene changed.
class KeptInterface : public RendererTest {
  protected:
    struct Shot {
        std::string label, text;
        float fill = 0.0f, ballX = 0.0f;
        rt::PixelImage image;
    };
    // Frames with the ball to and fro, the last kept with what set it.
    void frames(const std::string& label, int n) {
        for (int i = 0; i < n; ++i) {
            ball().position.x = ball().position.x == 0.0f ? 0.3f : 0.0f;
            shots.push_back({label + " frame " + std::to_string(i + 1), title().text, bar().fillAmount(),
                             ball().position.x, frame()});
        }
    }
    // Each shot against the same state drawn in full (a new picture puts the kept ones out of date).
    void expectAsDrawnInFull() {
        int n = 0;
        for (const Shot& s : shots) {
            title().text = s.text;
            bar().setFill(s.fill);
            ball().position.x = s.ballX;
            renderer->setPicture("otra" + std::to_string(n++), rt::Picture{1, 1, {255, 255, 255, 255}});
            const rt::PixelImage full = frame();
            SCOPED_TRACE(s.label);
            ASSERT_EQ(s.image.rgba.size(), full.rgba.size());
            EXPECT_LE(largestDifference(s.image, full), 2.0f / 255.0f);
        }
    }
    rt::Transform& ball() { return object("Bola").transform(); }
    rt::Text& title() { return *object("Titulo").getComponent<rt::Text>(); }
    rt::Image& bar() { return *object("Barra").getComponent<rt::Image>(); }
    std::vector<Shot> shots;
};

TEST_F(KeptInterface, LooksAsDrawnInFullAsItChangesAndChangesBack) {
    makeEngine(480, 320, buildRestingSceneWithBar);
    for (int i = 0; i < 40; ++i) frames("settling", 1);
    shots.clear();
    const std::string text = title().text;
    const float fill = bar().fillAmount();
    // The frame after a change, the one that keeps it, and one from the copy kept.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"at rest", [] {}},
        {"a new text", [&] { title().text = "¡Hola!"; }},
        {"a fuller bar", [&] { bar().setFill(0.8f); }},
        {"back as it was",
         [&] {
             title().text = text;
             bar().setFill(fill);
         }},
    };
    for (const auto& [label, change] : steps) {
        change();
        frames(label, 3);
    }
    expectAsDrawnInFull();
}

TEST_F(KeptInterface, AButtonIsDrawnOverWhatMovesUnderIt) {
    // A small ball before the big one moves with it: the places drawn again overlap, and the
    // button in both must not be blended twice.
    makeEngine(480, 320, [](rt::Scene& s) {
        buildRestingSceneWithBar(s);
        auto& small = s.find("Bola")->addChild("Bolita");
        small.transform().position = {0.5f, 0.2f, 1.2f};
        mesh(small, rt::MeshDesc::sphere(0.5f), kBlue);
    });
    const glm::vec2 at = projected("Bola") / glm::vec2(480.0f, 320.0f);
    object("BotonPrueba").getComponent<rt::RectUI>()->anchorMin = at;
    object("BotonPrueba").getComponent<rt::RectUI>()->anchorMax = at;
    const glm::vec2 ballAt = projected("Bola");
    ASSERT_TRUE(rectOf("BotonPrueba").contains(ballAt.x, ballAt.y));
    for (int i = 0; i < 40; ++i) frames("settling", 1);
    shots.clear();
    frames("at rest", 3);
    const glm::vec2 mid = rectOf("BotonPrueba").center();
    EXPECT_TRUE(near(shots.back().image.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue, 0.06f));
    expectAsDrawnInFull();
}

TEST_F(KeptInterface, AWindowThatKeepsItsPixelsShowsEachFrameWhole) {
    // A window whose buffer keeps the last frame gets back only what that frame drew over the kept
    // copy, and where the sky turned: it must still show every frame as read.
    makeEngine(480, 320, buildRestingSceneWithBar);
    rt::Material& sky = object("Cielo").getComponent<rt::Sky>()->material;
    rt::gl::FrameOptions keeps;
    keeps.windowAge = 1;
    const auto window = [&] {
        rt::PixelImage img;
        img.width = 480;
        img.height = 320;
        img.rgba.resize(480u * 320u * 4u);
        std::vector<std::uint8_t> rows(img.rgba.size());
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, 480, 320, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
        for (int y = 0; y < 320; ++y)
            std::copy_n(&rows[static_cast<std::size_t>(y) * 480u * 4u], 480u * 4u,
                        &img.rgba[static_cast<std::size_t>(319 - y) * 480u * 4u]);
        return img;
    };
    int n = 0;
    const auto shown = [&](const std::string& label) {
        ball().position.x = ball().position.x == 0.0f ? 0.3f : 0.0f;
        renderer->render(*engine, 480, 320, keeps);
        gl.swap();
        SCOPED_TRACE(label + " " + std::to_string(++n));
        const rt::PixelImage read = renderer->readPixels();
        ASSERT_EQ(read.rgba.size(), window().rgba.size());
        // The window's own format may round a blend a level apart.
        EXPECT_LE(largestDifference(read, window()), 1.0f / 255.0f);
    };
    for (int i = 0; i < 40; ++i) shown("settling");
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"at rest", [] {}},
        {"a sky step", [&] { sky.setFloat(rt::Sky::kRotation, 20.0f); }},
        {"a new text", [&] { title().text = "¡Hola!"; }},
        {"a fuller bar", [&] { bar().setFill(0.8f); }},
    };
    for (const auto& [label, change] : steps) {
        change();
        for (int i = 0; i < 3; ++i) shown(label);
    }
    // A frame the window's buffer does not hold (another frame was drawn in it) is drawn whole.
    renderer->renderFloor(480, 320);
    gl.swap();
    shown("after another picture");
}

TEST_F(RendererTest, ProgramsANewSceneDoesNotUseAreLetGoAndComeBackDrawingTheSame) {
    // A scene of sky alone uses no mesh, shadow or interface program: they go, and are built again
    // when the first scene comes back.
    makeEngine(480, 320);
    engine->registerScene("Cielo", [](rt::Scene& s) {
        auto& cam = s.createObject("Camara");
        cam.setTag(rt::Camera::kMainCameraTag);
        cam.addComponent<rt::Camera>();
        s.createObject("Cielo").addComponent<rt::Sky>();
    });
    auto change = [&](const std::string& name) {
        ASSERT_TRUE(engine->loadScene(name));
        engine->frame(1.0 / 60.0);
    };
    for (int i = 0; i < 4; ++i) frame();
    const rt::PixelImage before = frame();
    change("Cielo");
    for (int i = 0; i < 4; ++i) frame();
    const auto& lines = log.lines();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("programs the new scene has not used let go") != std::string::npos;
    }));
    change("Prueba");
    for (int i = 0; i < 4; ++i) frame();
    const rt::PixelImage after = frame("programs_built_again");
    ASSERT_EQ(before.rgba.size(), after.rgba.size());
    EXPECT_LE(largestDifference(before, after), 2.0f / 255.0f);
}

TEST_F(RendererTest, TheSkyIsAGradientThatTurnsWithItsRotation) {
    makeEngine(320, 240, [](rt::Scene& s) {
        auto& cam = s.createObject("Camara");
        cam.setTag(rt::Camera::kMainCameraTag);
        cam.transform().rotation = glm::angleAxis(glm::radians(25.0f), glm::vec3(1, 0, 0));
        cam.addComponent<rt::Camera>();
        rt::SkyDef def;
        def.clouds = 1.0f;
        s.createObject("Cielo").addComponent<rt::Sky>(def);
    });
    const rt::PixelImage still = frame("sky");
    EXPECT_GT(glm::distance(toFloat(still.at(160, 230)), toFloat(still.at(160, 10))), 0.1f);
    object("Cielo").getComponent<rt::Sky>()->material.setFloat(rt::Sky::kRotation, 90.0f);
    const rt::PixelImage turned = frame("sky-turned");
    EXPECT_NE(still.rgba, turned.rgba);
}

TEST_F(RendererTest, ParticlesAreDrawnWhereTheyFly) {
    makeEngine(320, 240, [](rt::Scene& s) {
        buildScene(s);
        auto& sparks = s.createObject("Chispas");
        sparks.transform().position = {0.0f, 0.0f, 2.5f};
        rt::ParticleEffectDef def;
        def.burst = 60;
        def.rate = 0.0f;
        def.speed = 0.4f;
        def.spread = 180.0f;
        def.startSize = 0.25f;
        def.startColor = {1.0f, 0.95f, 0.2f, 1.0f};
        def.endColor = {1.0f, 0.95f, 0.2f, 1.0f};
        def.lifetime = 5.0f;
        def.playOnStart = true;
        sparks.addComponent<rt::ParticleEffect>(def);
        sparks.addComponent<rt::ParticleRenderer>(rt::ParticleRendererDef{"estrella", false});
    });
    for (int i = 0; i < 10; ++i) engine->frame(1.0 / 60.0);
    ASSERT_GT(object("Chispas").getComponent<rt::ParticleEffect>()->particleCount(), 0);
    const rt::PixelImage img = frame("particles");
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    const glm::vec2 p = projected("Chispas");
    int yellow = 0;
    for (int dy = -50; dy <= 50; dy += 2)
        for (int dx = -50; dx <= 50; dx += 2) {
            const glm::vec4 c = toFloat(img.at(static_cast<int>(p.x) + dx, static_cast<int>(p.y) + dy));
            if (c.r > 0.8f && c.g > 0.75f && c.b < 0.45f) ++yellow;
        }
    EXPECT_GT(yellow, 30);
}

TEST_F(RendererTest, PhotoModeCapturesTheSceneWithoutTheInterfaceAndKeepsTheLastFrame) {
    makeEngine(480, 320);
    const rt::PixelImage withUi = frame();
    const rt::PixelImage photo = renderer->capture(*engine, 480, 320, rt::gl::FrameOptions{false});
    const glm::vec2 mid = rectOf("BotonPrueba").center();
    EXPECT_TRUE(near(withUi.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue, 0.06f));
    EXPECT_FALSE(near(photo.at(static_cast<int>(mid.x), static_cast<int>(mid.y)), kBlue, 0.15f));
    EXPECT_EQ(renderer->readPixels().rgba, withUi.rgba);
}

}  // namespace
