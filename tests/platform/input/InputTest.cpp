/*
 * Checks the input subsystem from outside: raw pointer, touch and key events are pushed into its
 * queue, a frame is run, and the state it shows for that frame is read back. Pushing alone changes
 * nothing these tests read, so each check comes after a frames() call. Button flags and touches
 * are turned into short strings and gathered frame by frame, so a whole sequence is compared at
 * once and a transition one frame early or late fails.
 */
#include "platform/input/Input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/EngineFixture.hpp"

using namespace zibu;
using rt::TouchPhase;
using zibu::test::EngineFixture;

namespace {

class InputTest : public EngineFixture {
  protected:
    rt::Input& input = engine->subsystem<rt::Input>();

    // The primary button's flags of the frame: pressed, held, released, as "PH-".
    std::string flags() const {
        // The first operand must be a std::string: adding two character literals directly would
        // not compile.
        return std::string(input.buttonPressed() ? "P" : "-") + (input.buttonHeld() ? "H" : "-") +
               (input.buttonReleased() ? "R" : "-");
    }
    // The touches of the frame, as "id:Phase" joined by spaces.
    std::string touches() const {
        // Keeps the order the subsystem lists touches in, so expectations fix that order as well
        // as the phases.
        std::string out;
        for (const rt::Touch& t : input.touches())
            out += (out.empty() ? "" : " ") + std::to_string(t.fingerId) + ":" + rt::touchPhaseName(t.phase);
        return out;
    }
};

// Each frame's queued primary-button events ('d' down, 'u' up) and the flags that frame shows.
struct ButtonCase {
    const char* name;
    // One string per frame; an empty one runs a frame with no new events.
    std::vector<std::string> queued;
    // Needs one entry per entry of queued, since the test records flags once per frame and
    // compares whole vectors.
    std::vector<std::string> expected;
};

// Adds the parameter through WithParamInterface because the fixture already brings in the test
// base class; TestWithParam would bring in a second one.
class ButtonFrames : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonFrames, EveryTransitionShowsForAFrameInOrder) {
    std::vector<std::string> seen;
    for (const std::string& events : GetParam().queued) {
        // Any letter other than 'd' is pushed as an up.
        for (char e : events) input.pushPointerButton(rt::PointerButton::Primary, e == 'd');
        frames(1);
        seen.push_back(flags());
    }
    EXPECT_EQ(seen, GetParam().expected);
}

// A press and a release never share a frame: "dudu" queues four transitions in frame one, which
// then show as PH-, --R, PH-, --R over four frames. A down while already down is no transition and
// takes no frame, so "dd" leaves nothing waiting.
INSTANTIATE_TEST_SUITE_P(
    Input, ButtonFrames,
    ::testing::Values(
        ButtonCase{"PressHoldRelease", {"d", "", "u", ""}, {"PH-", "-H-", "--R", "---"}},
        ButtonCase{"TapWithinOneFrame", {"du", "", ""}, {"PH-", "--R", "---"}},
        ButtonCase{"TwoTapsWithinOneFrame", {"dudu", "", "", "", ""}, {"PH-", "--R", "PH-", "--R", "---"}},
        ButtonCase{"RepeatedDownChangesNothing", {"dd", "d", "u"}, {"PH-", "-H-", "--R"}},
        ButtonCase{"ReleaseWithoutPress", {"u", ""}, {"---", "---"}}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(InputTest, PositionAndMouseAxesFollowTheMovementOfTheFrame) {
    // Fixes a known start, so the next frame's movement does not depend on where the pointer was
    // before.
    input.pushPointerMove(100, 50);
    frames(1);
    // Both moves fall in one frame: the last gives the position, and the axes get the sum, 130 -
    // 100 = 30 and 20 - 50 = -30.
    input.pushPointerMove(110, 40);
    input.pushPointerMove(130, 20);
    frames(1);
    EXPECT_EQ(input.pointerPosition(), glm::vec2(130, 20));
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 30 * rt::Input::kMouseAxisPerPixel);
    EXPECT_FLOAT_EQ(input.axis("Mouse Y"), -30 * rt::Input::kMouseAxisPerPixel);
    frames(1);
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 0.0f);
    // An undefined axis reads as zero; asking twice shows that the message is logged only once.
    EXPECT_FLOAT_EQ(input.axis("Wheel"), 0.0f);
    EXPECT_FLOAT_EQ(input.axis("Wheel"), 0.0f);
    EXPECT_EQ(log.count("Input axis 'Wheel' is not defined"), 1u);
}

TEST_F(InputTest, AReleaseWaitingForTheNextFrameKeepsTheMovesAfterItBehindIt) {
    input.pushPointerMove(10, 10);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    input.pushPointerMove(20, 20);
    input.pushPointerButton(rt::PointerButton::Primary, false);
    // This move is queued behind the held-back release, so the press frame must still show (20,
    // 20) and not (30, 30).
    input.pushPointerMove(30, 30);
    frames(1);
    EXPECT_EQ(flags(), "PH-");
    EXPECT_EQ(input.pointerPosition(), glm::vec2(20, 20));
    frames(1);
    EXPECT_EQ(flags(), "--R");
    EXPECT_EQ(input.pointerPosition(), glm::vec2(30, 30));
    EXPECT_FALSE(input.hasQueuedEvents());
}

TEST_F(InputTest, RealTouchesGoThroughTheirPhases) {
    std::vector<std::string> seen;
    auto frame = [&] {
        frames(1);
        seen.push_back(touches());
    };
    input.pushTouch(3, 100, 100, TouchPhase::Began);
    frame();
    frame();
    input.pushTouch(7, 500, 500, TouchPhase::Began);
    input.pushTouch(3, 110, 95, TouchPhase::Moved);
    frame();
    // The argument is an index into the frame's touches, not a finger id: index 0 is finger 3,
    // moved from (100, 100) to (110, 95).
    EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(10, -5));
    // A finger lifted within the frame it touched down in still shows its beginning first.
    input.pushTouch(3, 110, 95, TouchPhase::Ended);
    input.pushTouch(9, 1, 1, TouchPhase::Began);
    // Finger 9's end waits a frame, while finger 3, which began earlier, ends at once. An ended
    // touch shows for one frame and is then gone.
    input.pushTouch(9, 1, 1, TouchPhase::Ended);
    frame();
    frame();
    frame();
    input.pushTouch(7, 500, 500, TouchPhase::Cancelled);
    frame();
    frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"3:Began", "3:Stationary", "3:Moved 7:Began",
                                              "3:Ended 7:Stationary 9:Began", "7:Stationary 9:Ended",
                                              "7:Stationary", "7:Cancelled", ""}));
    EXPECT_EQ(input.touchCount(), 0);
}

// The mouse pressed, held still, moved and released, with touch emulation on and off.
struct EmulationCase {
    bool emulation;
    std::vector<std::string> expected;
};

class TouchEmulation : public InputTest, public ::testing::WithParamInterface<EmulationCase> {};

TEST_P(TouchEmulation, ThePrimaryButtonIsTouchZeroOnlyWhenOn) {
    input.setTouchEmulation(GetParam().emulation);
    std::vector<std::string> seen;
    auto frame = [&] {
        frames(1);
        seen.push_back(touches());
    };
    // Queued before the press, so the touch begins at (200, 300) and the later move gives a delta
    // of (20, 10).
    input.pushPointerMove(200, 300);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frame();
    frame();
    input.pushPointerMove(220, 310);
    frame();
    // With emulation off there is no touch 0 to read. A touch missing with emulation on still
    // fails in the final comparison.
    if (input.touchCount() == 1) {
        EXPECT_EQ(input.touch(0).position, glm::vec2(220, 310));
        EXPECT_EQ(input.touch(0).deltaPosition, glm::vec2(20, 10));
    }
    input.pushPointerButton(rt::PointerButton::Primary, false);
    frame();
    frame();
    EXPECT_EQ(seen, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Input, TouchEmulation,
    ::testing::Values(EmulationCase{true, {"0:Began", "0:Stationary", "0:Moved", "0:Ended", ""}},
                      EmulationCase{false, {"", "", "", "", ""}}),
    [](const auto& i) { return std::string(i.param.emulation ? "On" : "Off"); });

TEST_F(InputTest, RealTouchesCancelTheEmulatedOneAndTheMouseAddsNoneBesideThem) {
    input.setMouseFromTouches(false);  // the mouse and the fingers stay apart here
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(1);
    EXPECT_EQ(touches(), "0:Began");
    input.pushTouch(5, 10, 10, TouchPhase::Began);
    frames(1);
    EXPECT_EQ(touches(), "5:Began 0:Cancelled");
    input.pushTouch(5, 10, 10, TouchPhase::Ended);
    // The first frame shows finger 5 ending, the second shows the list empty.
    frames(2);
    EXPECT_EQ(touches(), "");  // the button is still held, but its touch ended with the cancel
    // The button is still down, so a fresh touch needs a release first. The release takes one
    // frame and the press the next, hence two frames before "0:Began".
    input.pushPointerButton(rt::PointerButton::Primary, false);
    input.pushPointerButton(rt::PointerButton::Primary, true);
    frames(2);
    EXPECT_EQ(touches(), "0:Began");
    // Switching emulation off in mid-press must end the touch with a cancel rather than let it
    // vanish.
    input.setTouchEmulation(false);
    frames(1);
    EXPECT_EQ(touches(), "0:Cancelled");
    frames(1);
    EXPECT_EQ(touches(), "");
}

TEST_F(InputTest, TheFirstFingerIsAlsoThePointer) {
    input.pushTouch(3, 200, 100, TouchPhase::Began);
    input.pushTouch(4, 900, 500, TouchPhase::Began);  // a second finger leaves the pointer alone
    frames(1);
    EXPECT_TRUE(input.buttonPressed());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(200, 100));
    input.pushTouch(3, 260, 100, TouchPhase::Moved);
    input.pushTouch(4, 950, 500, TouchPhase::Moved);
    frames(1);
    EXPECT_TRUE(input.buttonHeld());
    EXPECT_EQ(input.pointerPosition(), glm::vec2(260, 100));
    // Only finger 3's 260 - 200 = 60 counts; finger 4 moved 50 in the same frame and must add
    // nothing.
    EXPECT_FLOAT_EQ(input.axis("Mouse X"), 60 * rt::Input::kMouseAxisPerPixel);
    input.pushTouch(3, 260, 100, TouchPhase::Ended);
    frames(1);
    EXPECT_TRUE(input.buttonReleased());
}

}  // namespace

namespace {

TEST_F(InputTest, KeysFollowTheButtonsFrameRulesAndCanAllBeLetGo) {
    // Hides the fixture's flags() within this test and reports on a given key instead.
    auto flags = [&](rt::Key k) {
        return std::string(input.keyPressed(k) ? "P" : "-") + (input.keyHeld(k) ? "H" : "-") +
               (input.keyReleased(k) ? "R" : "-");
    };
    input.pushKey(rt::Key::PadA, true);
    input.pushKey(rt::Key::PadA, true);  // auto-repeat
    input.pushKey(rt::Key::Enter, true);
    input.pushKey(rt::Key::Enter, false);  // a tap within one frame
    frames(1);
    EXPECT_EQ(flags(rt::Key::Enter), "PH-");
    EXPECT_EQ(flags(rt::Key::PadA), "PH-");
    frames(1);
    EXPECT_EQ(flags(rt::Key::Enter), "--R");
    EXPECT_EQ(flags(rt::Key::PadA), "-H-");
    // Shows as an ordinary release on the next frame, and only for keys still down: Enter is
    // already up and gets no second release.
    input.releaseAllKeys();
    frames(1);
    EXPECT_EQ(flags(rt::Key::PadA), "--R");
    EXPECT_EQ(flags(rt::Key::Enter), "---");

    // Every value from 0 to kKeyCount - 1 must have a name that leads back to it, so a key added
    // without one, or with a duplicate, fails here. The ASSERT stops before k is compared after a
    // failed lookup.
    for (int i = 0; i < rt::kKeyCount; ++i) {
        rt::Key k{};
        ASSERT_TRUE(rt::keyFromName(rt::keyName(static_cast<rt::Key>(i)), k));
        EXPECT_EQ(k, static_cast<rt::Key>(i));
    }
    rt::Key k{};
    EXPECT_FALSE(rt::keyFromName("Return", k));
}

}  // namespace
