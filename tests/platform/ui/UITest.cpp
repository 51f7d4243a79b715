/*
 * Exercises canvas layout, hit testing and the controls' reactions to a pointer. The fixture
 * builds one scene whose listeners append control names to a shared list, so a test can compare
 * which clicks arrived and in what order. Most tests drive the UI system directly with screen
 * pixels, which at 1280x720 are 2/3 of a canvas unit; one pushes events through the input
 * subsystem instead, and these take effect when frames run.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.hpp"
#include "platform/ui/UISystem.hpp"
#include "tests/support/EngineFixture.hpp"

using namespace zibu;

namespace {

// Both anchors share one point, so the anchored span is zero and sizeDelta is the full size rather
// than an addition to a stretched one.
rt::RectUI at(glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    rt::RectUI r;
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = pos;
    r.sizeDelta = size;
    return r;
}

// A canvas of 1920x1080 reference units with a back panel and two overlapping buttons.
class UITest : public test::EngineFixture {
  protected:
    void SetUp() override {
        engine->registerScene("S", [this](rt::Scene& s) {
            auto& canvas = s.createObject("Canvas");
            canvas.addComponent<rt::Canvas>();
            auto& back = canvas.addChild("Back");
            back.addComponent<rt::RectUI>(rt::RectUI::stretch());
            back.addComponent<rt::Image>();
            back.addComponent<rt::Button>().addListener([this] { clicks.push_back("Back"); });
            // Both buttons get the same rectangle at the canvas centre. Over is added last and so
            // lies in front, which the hit tests rely on.
            for (const char* n : {"Under", "Over"}) {
                auto& b = back.addChild(n);
                b.addComponent<rt::RectUI>(at({0.5f, 0.5f}, {0, 0}, {200, 100}));
                b.addComponent<rt::Image>();
                // n is captured by value: the loop variable is gone when a click arrives, but the
                // string literal it points to lives on.
                b.addComponent<rt::Button>().addListener([this, n] { clicks.push_back(n); });
            }
            auto& label = s.find("Over")->addChild("Label");  // a text is no raycast target
            label.addComponent<rt::RectUI>(rt::RectUI::stretch());
            label.addComponent<rt::Text>().text = "hi";
        });
        engine->loadInitialScene("S");
        frames(1);
    }
    rt::UISystem& ui() { return engine->subsystem<rt::UISystem>(); }
    rt::SceneObject& obj(const char* n) { return *engine->activeScene()->find(n); }
    std::vector<std::string> clicks;
};

TEST_F(UITest, LayoutScalesFromTheReferenceResolutionToAnyScreen) {
    // 1280x720 is 2/3 of the reference on both axes.
    auto r = ui().pixelRect(obj("Over"));
    // 200 x 100 units become about 133.3 x 66.7 pixels, still centred on the screen.
    EXPECT_NEAR(r.w, 200 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(r.h, 100 * 2.0f / 3, 1e-3f);
    EXPECT_NEAR(r.center().x, 640, 1e-3f);
    EXPECT_NEAR(r.center().y, 360, 1e-3f);
    auto full = ui().pixelRect(obj("Back"));
    EXPECT_NEAR(full.w, 1280, 1e-3f);
    EXPECT_NEAR(full.h, 720, 1e-3f);

    rt::Canvas c;
    // The width ratio is 720 / 1920 = 0.375 and the height ratio 1280 / 1080 is about 1.19; the
    // smaller one is expected, so the whole reference area fits.
    EXPECT_NEAR(c.scaleFor(720, 1280), 0.375f, 1e-6f);  // portrait: the reference width fits the screen
    c.scaleMode = rt::Canvas::ScaleMode::MatchWidthOrHeight;
    c.match = 0.0f;
    EXPECT_NEAR(c.scaleFor(960, 2000), 0.5f, 1e-6f);  // portrait, following the width
    c.match = 1.0f;
    // A match of 1 follows the height alone: 2160 / 1080 = 2, whatever the width ratio of 0.5
    // says.
    EXPECT_NEAR(c.scaleFor(960, 2160), 2.0f, 1e-6f);

    rt::RectUI corner;
    corner.anchorMin = corner.anchorMax = {1, 1};
    // With pivot and anchor both at the far corner, the rectangle's own corner lands on the canvas
    // corner, and its far edges must be at 1280 and 720.
    corner.pivot = {1, 1};
    corner.sizeDelta = {300, 150};
    auto& o = obj("Back").addChild("Corner");
    o.addComponent<rt::RectUI>(corner);
    auto cr = ui().pixelRect(o);
    EXPECT_NEAR(cr.x + cr.w, 1280, 1e-3f);
    EXPECT_NEAR(cr.y + cr.h, 720, 1e-3f);
}

TEST_F(UITest, HitTestingFindsTheFrontMostShownControl) {
    EXPECT_EQ(rt::UISystem::handlerOf(ui().hitTest(640, 360))->name(),
              "Over");  // drawn last, the label ignored
    obj("Over").setActive(false);
    EXPECT_EQ(ui().hitTest(640, 360)->name(), "Under");
    EXPECT_EQ(ui().hitTest(10, 10)->name(), "Back");
    // Under was still active itself, so finding nothing at its centre shows that hiding a parent
    // hides its children too.
    obj("Back").setActive(false);
    EXPECT_EQ(ui().hitTest(640, 360), nullptr);
}

TEST_F(UITest, ATapClicksOnlyWhenPressedAndReleasedOnTheSameUsableControl) {
    ui().pointerDown(640, 360);
    EXPECT_TRUE(obj("Over").getComponent<rt::Button>()->pressed);
    // The release may move as long as it stays on the pressed control; one pixel away still counts
    // as a click.
    ui().pointerUp(641, 361);
    ui().pointerDown(640, 360);
    ui().pointerUp(10, 10);  // slid off: no click
    obj("Over").getComponent<rt::Button>()->interactable = false;
    ui().pointerDown(640, 360);  // an unusable control still covers what is behind it
    ui().pointerUp(640, 360);
    // Three taps leave one entry: the second was released over Back, and the third neither clicked
    // the disabled Over nor fell through to Under.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
}

TEST_F(UITest, DirectActionsIgnoreHiddenAndUnusableControls) {
    // Over covers Under here, yet the click succeeds: a direct action names its target and does no
    // hit test.
    EXPECT_TRUE(ui().click(obj("Under")));
    obj("Under").getComponent<rt::Button>()->interactable = false;
    EXPECT_FALSE(ui().click(obj("Under")));
    obj("Over").setActive(false);
    EXPECT_FALSE(ui().click(obj("Over")));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Under"}));
    EXPECT_EQ(ui().findControl("Over"), &obj("Over"));  // no shown one: the first of that name
}

TEST_F(UITest, PressAndReleaseReachTheirListenersEvenWhenReleasedElsewhere) {
    std::vector<std::string> events;
    auto& pe = obj("Under").addComponent<rt::PressEvents>();
    pe.onPress.push_back([&] { events.push_back("press"); });
    pe.onRelease.push_back([&] { events.push_back("release"); });
    obj("Over").setActive(false);
    ui().pointerDown(640, 360);
    // The point (5, 5) lies outside Under, so the release must go to the control that took the
    // press, not to the one now below the pointer.
    ui().pointerUp(5, 5);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
}

TEST_F(UITest, SlidersClampNotifyAndFollowADrag) {
    auto& o = obj("Back").addChild("Slider");
    // The slider spans 240 to 300 units in height and the buttons 490 to 590, so they cannot take
    // its presses.
    o.addComponent<rt::RectUI>(at({0.5f, 0.25f}, {0, 0}, {600, 60}));
    o.addComponent<rt::Image>();
    auto& s = o.addComponent<rt::Slider>();
    s.minValue = 0.0001f;
    std::vector<float> heard;
    s.onValueChanged.push_back([&](float v) { heard.push_back(v); });
    // Zero is below the minimum, so it is raised to 0.0001, and this is the one change heard
    // before the drag.
    s.setValue(0.0f);
    EXPECT_FLOAT_EQ(s.value(), 0.0001f);
    s.setValue(0.0001f);  // no change, no event
    // NaN must be dropped without an event; it compares false with both limits, so a clamp built
    // on comparisons could let it through.
    s.setValue(std::nanf(""));
    s.setValueWithoutNotify(0.7f);
    EXPECT_EQ(heard.size(), 1u);
    const auto r = ui().pixelRect(o);
    ui().pointerDown(r.x + r.w * 0.25f, r.center().y);
    // The drag goes on past the right end, where the value has to stop at 1.
    ui().pointerMove(r.x + r.w * 2.0f, r.center().y);
    ui().pointerUp(r.x + r.w * 2.0f, r.center().y);
    EXPECT_FLOAT_EQ(s.value(), 1.0f);
    // A quarter of the way gives 0.0001 + 0.25 * 0.9999 = 0.250075, within the tolerance. Index 1
    // is the first event of the drag, since index 0 came from the clamped zero.
    EXPECT_NEAR(heard[1], 0.25f, 1e-3f);
}

TEST_F(UITest, ARealPointerTapsControlsAndTellsTheWorldItWasTaken) {
    ui();  // the interface follows the pointer once it exists
    auto& input = engine->subsystem<rt::Input>();
    input.pushPointerMove(640, 360);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(1);
    EXPECT_TRUE(input.pointerOverUI());
    input.pushPointerButton(rt::PointerButton::Primary, false);
    frames(2);
    EXPECT_EQ(clicks, (std::vector<std::string>{"Over"}));
    EXPECT_FALSE(input.pointerOverUI());
    // Hiding Back hides the buttons as well, while the pointer stays where it was, so the next
    // press meets no control.
    obj("Back").setActive(false);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(1);
    EXPECT_FALSE(input.pointerOverUI());  // nothing drawn there: the press is the world's
}

TEST(ImageTest, FillStaysWithinZeroAndOne) {
    rt::Image i;
    i.setFill(1.5f);
    EXPECT_EQ(i.fillAmount(), 1.0f);
    i.setFill(-2.0f);
    EXPECT_EQ(i.fillAmount(), 0.0f);
    i.setFill(std::nanf(""));
    EXPECT_EQ(i.fillAmount(), 0.0f);
}

}  // namespace
