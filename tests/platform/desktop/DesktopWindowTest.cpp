/*
 * Opens a real SDL window on drivers that need no display and checks both directions of its work:
 * SDL events turned into the engine's own, and frames drawn, swapped and saved as PNG. Input tests
 * push made-up SDL events into the queue and read them back through pollEvents(), so translation,
 * dropping and order are tested together. Picture tests look at the middle pixel, where the button
 * covers the ball. A second, parameterised suite covers windows that fail to open.
 */
#include "platform/desktop/DesktopWindow.hpp"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <stb/stb_image.h>
#include <cstdlib>

#include "platform/render/Camera.hpp"
#include "platform/render/Light.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

constexpr glm::vec4 kButton{0.98f, 0.55f, 0.25f, 1.0f};

// A 640 x 360 window on SDL's offscreen driver, and a scene with a ball and one orange button.
class DesktopWindowTest : public test::EngineFixture {
  protected:
    // The drivers must be in the environment before open(), since SDL reads them when its
    // subsystems start. The engine takes its screen size from the drawable, so the window has to
    // be open before the engine is made.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string error;
        ASSERT_TRUE(window.open(640, 360, "Zibu", error)) << error;
        window.pollEvents();  // what the window said about itself on opening
        rt::EngineConfig cfg;
        cfg.dataFolder = dir.path();
        cfg.screenWidth = window.drawableSize().x;
        cfg.screenHeight = window.drawableSize().y;
        engine = std::make_unique<rt::Engine>(cfg, log);
        engine->registerScene("S", [](rt::Scene& s) {
            auto& cam = s.createObject("Camara");
            cam.setTag(rt::Camera::kMainCameraTag);
            cam.transform().position = {0.0f, 0.0f, 4.0f};
            cam.addComponent<rt::Camera>();
            s.createObject("Sol").addComponent<rt::Light>();
            rt::MeshRendererDef ball;
            ball.mesh = rt::MeshDesc::sphere(1.0f);
            ball.material.color = {0.4f, 0.8f, 0.5f, 1.0f};
            s.createObject("Bola").addComponent<rt::MeshRenderer>(ball);
            auto& canvas = s.createObject("Interfaz");
            canvas.addComponent<rt::Canvas>();
            auto& b = canvas.addChild("Boton");
            rt::RectUI r;
            r.sizeDelta = {400.0f, 200.0f};
            b.addComponent<rt::RectUI>(r);
            auto& img = b.addComponent<rt::Image>();
            img.color = kButton;
            img.sprite = "boton";
            b.addComponent<rt::Button>();
        });
        engine->loadInitialScene("S");
    }
    // The event is zeroed first, so a field that a test does not set is 0, such as key.repeat or
    // button.which.
    static SDL_Event pushed(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        return e;
    }
    // SDL_PushEvent copies each event into the queue, and one pollEvents() then drains them in the
    // order given. Anything left from opening would be mixed in, which is why SetUp empties the
    // queue.
    std::vector<rt::DesktopEvent> deliver(std::vector<SDL_Event> events) {
        for (SDL_Event& e : events) SDL_PushEvent(&e);
        return window.pollEvents();
    }
    // Asks for 4 channels whatever the file holds, so a pixel is 4 bytes. At 640 x 360 the middle
    // is pixel 180 * 640 + 320 = 115520, at byte 462080. An unreadable file gives all zeros, which
    // the colour checks then refuse.
    static glm::u8vec4 centreOf(const std::filesystem::path& png, int& w, int& h) {
        int n = 0;
        unsigned char* data = stbi_load(png.c_str(), &w, &h, &n, 4);
        if (!data) return glm::u8vec4(0);
        const unsigned char* p = data + ((h / 2) * w + w / 2) * 4;
        const glm::u8vec4 c{p[0], p[1], p[2], p[3]};
        stbi_image_free(data);
        return c;
    }

    rt::DesktopWindow window{log};
};

TEST_F(DesktopWindowTest, OpensADrawableOfTheAskedSizeAndKeepsTheScreenAwake) {
    EXPECT_TRUE(window.isOpen());
    EXPECT_EQ(window.drawableSize(), glm::ivec2(640, 360));
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    window.close();
    EXPECT_FALSE(window.isOpen());
    window.close();  // twice is harmless
}

TEST_F(DesktopWindowTest, MouseEventsArriveAtPixelCentresFromTheBottomLeft) {
    SDL_Event move = pushed(SDL_MOUSEMOTION);
    move.motion.x = 100;
    move.motion.y = 50;
    SDL_Event down = pushed(SDL_MOUSEBUTTONDOWN);
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 10;
    down.button.y = 20;
    SDL_Event up = pushed(SDL_MOUSEBUTTONUP);
    up.button.button = SDL_BUTTON_RIGHT;
    up.button.x = 630;
    up.button.y = 350;
    SDL_Event side = pushed(SDL_MOUSEBUTTONDOWN);
    side.button.button = SDL_BUTTON_X1;  // not one the game uses: dropped
    SDL_Event fromFinger = pushed(SDL_MOUSEBUTTONDOWN);
    fromFinger.button.button = SDL_BUTTON_LEFT;
    // SDL marks the mouse events it makes up from touches with this id. They are passed on, but
    // flagged, so that the receiver can tell them from a real mouse.
    fromFinger.button.which = SDL_TOUCH_MOUSEID;
    const auto events = deliver({move, down, up, side, fromFinger});
    // Five were pushed; the side button is the one missing.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, rt::DesktopEvent::Kind::MouseMove);
    // SDL counts y down from the top, the engine up from the bottom, and half a pixel leads to the
    // centre: x = 100 + 0.5 and y = 360 - 50 - 0.5 = 309.5.
    EXPECT_EQ(glm::vec2(events[0].x, events[0].y), glm::vec2(100.5f, 309.5f));
    EXPECT_EQ(events[1].kind, rt::DesktopEvent::Kind::MouseButton);
    EXPECT_EQ(events[1].button, 0);
    EXPECT_TRUE(events[1].down);
    EXPECT_EQ(glm::vec2(events[1].x, events[1].y), glm::vec2(10.5f, 339.5f));
    EXPECT_EQ(events[2].button, 1);
    EXPECT_FALSE(events[2].down);
    EXPECT_EQ(glm::vec2(events[2].x, events[2].y), glm::vec2(630.5f, 9.5f));
    EXPECT_FALSE(events[1].fromTouch);
    EXPECT_TRUE(events[3].fromTouch);
}

TEST_F(DesktopWindowTest, FingersGetTheLowestFreeIdAndPositionsInPixels) {
    // SDL gives finger positions as fractions of the window, from 0 to 1, with y down.
    auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e = pushed(type);
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    };
    const auto events =
        deliver({finger(SDL_FINGERDOWN, 1001, 0.25f, 0.75f), finger(SDL_FINGERDOWN, 1002, 0.5f, 0.5f),
                 finger(SDL_FINGERMOTION, 1002, 0.75f, 0.25f), finger(SDL_FINGERUP, 1001, 0.25f, 0.75f),
                 finger(SDL_FINGERDOWN, 1003, 1.0f, 0.0f)});
    ASSERT_EQ(events.size(), 5u);
    const rt::DesktopEvent::Kind kinds[] = {
        rt::DesktopEvent::Kind::FingerDown, rt::DesktopEvent::Kind::FingerDown,
        rt::DesktopEvent::Kind::FingerMove, rt::DesktopEvent::Kind::FingerUp,
        rt::DesktopEvent::Kind::FingerDown};
    // 1001 takes 0 and 1002 takes 1. Lifting 1001 still reports 0 and then frees it, so 1003 gets
    // 0 while 1002 keeps 1.
    const int ids[] = {0, 1, 1, 0, 0};
    for (std::size_t i = 0; i < events.size(); ++i) {
        EXPECT_EQ(events[i].kind, kinds[i]) << i;
        EXPECT_EQ(events[i].finger, ids[i]) << i;
    }
    // 0.25 * 640 = 160 and (1 - 0.75) * 360 = 90. No half pixel is added here, unlike for the
    // mouse, so a corner comes out as exactly 640, 360.
    EXPECT_EQ(glm::vec2(events[0].x, events[0].y), glm::vec2(160, 90));
    EXPECT_EQ(glm::vec2(events[2].x, events[2].y), glm::vec2(480, 270));
    EXPECT_EQ(glm::vec2(events[4].x, events[4].y), glm::vec2(640, 360));
}

TEST_F(DesktopWindowTest, KeysResizesAndQuitComeThrough) {
    SDL_Event key = pushed(SDL_KEYDOWN);
    key.key.keysym.sym = SDLK_ESCAPE;
    SDL_Event held = pushed(SDL_KEYDOWN);
    held.key.keysym.sym = SDLK_F12;
    held.key.repeat = 1;
    // The event's own size fields stay 0, yet the check below expects the drawable's size: the
    // size reported must come from the window.
    SDL_Event resized = pushed(SDL_WINDOWEVENT);
    resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    SDL_Event shown = pushed(SDL_WINDOWEVENT);
    // Being exposed has no counterpart among the engine's events, so five pushed give four.
    shown.window.event = SDL_WINDOWEVENT_EXPOSED;
    const auto events = deliver({key, held, resized, shown, pushed(SDL_QUIT)});
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[0].kind, rt::DesktopEvent::Kind::Key);
    EXPECT_EQ(events[0].keyName, "Escape");
    EXPECT_FALSE(events[0].repeat);
    EXPECT_EQ(events[1].keyName, "F12");
    EXPECT_TRUE(events[1].repeat);
    EXPECT_EQ(events[2].kind, rt::DesktopEvent::Kind::Resize);
    EXPECT_EQ(glm::ivec2(events[2].width, events[2].height), window.drawableSize());
    EXPECT_EQ(events[3].kind, rt::DesktopEvent::Kind::Quit);
}

TEST_F(DesktopWindowTest, ScreenshotsKeepTheLastFrameWithOrWithoutTheInterface) {
    window.render(*engine);
    window.swap();
    const auto shot = dir.path() / "frame.png", photo = dir.path() / "photo.png";
    std::string error;
    ASSERT_TRUE(window.screenshot(shot, &error)) << error;
    // This draws the scene again without the canvas, which is why it needs the engine, while
    // screenshot() works from the frame already there.
    ASSERT_TRUE(window.screenshotWithoutInterface(*engine, photo, &error)) << error;
    int w = 0, h = 0;
    const glm::vec4 withUi = glm::vec4(centreOf(shot, w, h)) / 255.0f;
    EXPECT_EQ(glm::ivec2(w, h), glm::ivec2(640, 360));
    // 0.06 is about 15 steps of 255, enough for rounding and sprite shading but far from the
    // ball's colour.
    EXPECT_NEAR(withUi.r, kButton.r, 0.06f);
    EXPECT_NEAR(withUi.g, kButton.g, 0.06f);
    EXPECT_NEAR(withUi.b, kButton.b, 0.06f);
    const glm::vec4 scene = glm::vec4(centreOf(photo, w, h)) / 255.0f;
    // The button has more red than green (0.98 to 0.55) and the ball the reverse (0.4 to 0.8), so
    // this holds only if the button is gone.
    EXPECT_GT(scene.g, scene.r) << "the green ball behind the button";
    // The photo did not replace the last frame.
    EXPECT_EQ(window.lastFrame().at(320, 180), centreOf(shot, w, h));
}

TEST_F(DesktopWindowTest, AWindowNotOpenHasNothingToSaveOrDraw) {
    std::string error;
    rt::DesktopWindow fresh(log);
    EXPECT_FALSE(fresh.screenshot(dir.path() / "x.png", &error));
    EXPECT_FALSE(fresh.screenshotWithoutInterface(*engine, dir.path() / "y.png", &error));
    fresh.render(*engine);  // closed: nothing happens
}

// One way for open() to fail. name becomes the end of the test's name, so it must be unique and
// made of letters, digits or underscores; says is a piece the error text must contain.
struct OpenFailure {
    const char* name;
    const char* driver;
    int width, height;
    const char* says;
};

class OpenFailures : public test::EngineFixture, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, AreReportedAndLeaveNoWindow) {
    // The variable outlives the test in this process, so every test that opens a window sets its
    // own driver first.
    setenv("SDL_VIDEODRIVER", GetParam().driver, 1);
    rt::DesktopWindow w(log);
    std::string error;
    EXPECT_FALSE(w.open(GetParam().width, GetParam().height, "Zibu", error));
    EXPECT_NE(error.find(GetParam().says), std::string::npos) << error;
    EXPECT_FALSE(w.isOpen());
    EXPECT_TRUE(w.pollEvents().empty());
    EXPECT_EQ(w.drawableSize(), glm::ivec2(0, 0));
}

// The cases fail at different stages: an unknown driver stops SDL's video start, the dummy driver
// starts but gives no OpenGL window, and the last has a working driver but a refused size.
INSTANTIATE_TEST_SUITE_P(Window, OpenFailures,
                         ::testing::Values(OpenFailure{"NoVideo", "no-such-driver", 640, 360, "SDL video"},
                                           OpenFailure{"NoGl", "dummy", 640, 360, "SDL window"},
                                           OpenFailure{"TooSmall", "offscreen", 10, 10, "out of range"}),
                         [](const auto& f) { return std::string(f.param.name); });

}  // namespace

namespace {

// Writes the key events as one line, "+" for down and "-" for up, and skips other kinds, so that a
// whole sequence is compared as "PadA+ PadA-".
std::string keys(const std::vector<rt::DesktopEvent>& events) {
    std::string out;
    for (const auto& e : events)
        if (e.kind == rt::DesktopEvent::Kind::Key) out += (out.empty() ? "" : " ") + e.keyName + (e.down ? "+" : "-");
    return out;
}

TEST_F(DesktopWindowTest, PadButtonsAndTheStickComeAsKeysAndKeyUpsToo) {
    auto button = [](Uint8 b, bool down) {
        SDL_Event e = pushed(down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP);
        e.cbutton.button = b;
        return e;
    };
    // Axis values run from -32768 to 32767, with positive Y meaning down.
    auto stick = [](Uint8 axis, Sint16 v) {
        SDL_Event e = pushed(SDL_CONTROLLERAXISMOTION);
        e.caxis.axis = axis;
        e.caxis.value = v;
        return e;
    };
    SDL_Event up = pushed(SDL_KEYUP);
    up.key.keysym.sym = SDLK_RETURN;
    const auto events = deliver({button(SDL_CONTROLLER_BUTTON_A, true), button(SDL_CONTROLLER_BUTTON_A, false),
                                 button(SDL_CONTROLLER_BUTTON_B, true), button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true),
                                 button(SDL_CONTROLLER_BUTTON_GUIDE, true),  // not one the game uses
                                 stick(SDL_CONTROLLER_AXIS_LEFTX, 30000), stick(SDL_CONTROLLER_AXIS_LEFTX, 12000),
                                 stick(SDL_CONTROLLER_AXIS_LEFTX, -30000), stick(SDL_CONTROLLER_AXIS_LEFTX, 0),
                                 stick(SDL_CONTROLLER_AXIS_LEFTY, 20000), up});
    // The stick acts as a key with a threshold: 30000 presses PadRight, 12000 is already low
    // enough to release it, and 20000 presses PadDown. The pad's own left button is still held
    // when the stick goes left, and the stick's PadLeft+ is reported all the same.
    EXPECT_EQ(keys(events),
              "PadA+ PadA- PadB+ PadLeft+ PadRight+ PadRight- PadLeft+ PadLeft- PadDown+ Return-");
}

TEST_F(DesktopWindowTest, FocusAndMinimisingAreReportedOnlyWhenTheyChange) {
    auto windowEvent = [](Uint8 event) {
        SDL_Event e = pushed(SDL_WINDOWEVENT);
        e.window.event = event;
        return e;
    };
    const auto events =
        deliver({windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST), windowEvent(SDL_WINDOWEVENT_FOCUS_LOST),
                 windowEvent(SDL_WINDOWEVENT_MINIMIZED), windowEvent(SDL_WINDOWEVENT_RESTORED), windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)});
    using K = rt::DesktopEvent::Kind;
    std::vector<K> kinds;
    for (const auto& e : events) kinds.push_back(e.kind);
    // Six events give four: the first gain and the second loss change nothing, so they are left
    // out.
    EXPECT_EQ(kinds, (std::vector<K>{K::FocusLost, K::Hidden, K::Shown, K::FocusGained}));
}

}  // namespace
