#pragma once
#include <array>
#include <deque>
#include <glm/vec2.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

enum class PointerButton { Primary = 0, Secondary = 1, Middle = 2 };
inline constexpr int kPointerButtonCount = 3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// Keys and game-controller buttons the game answers to. Pad buttons are by position, as SDL's
// game-controller layer names them: A the bottom face button, B the right one.
enum class Key {
    Escape, Enter, Space, Tab, Up, Down, Left, Right, Shift, Alt, M, F11,
    PadA, PadB, PadX, PadY, PadStart, PadBack, PadUp, PadDown, PadLeft, PadRight,
};
inline constexpr int kKeyCount = static_cast<int>(Key::PadRight) + 1;
// "Escape", "Enter", ..., "PadA", ...; keyFromName gives false for any other name.
const char* keyName(Key key);
bool keyFromName(std::string_view name, Key& key);
const char* touchPhaseName(TouchPhase phase);

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};       // pixels, origin bottom left
    glm::vec2 deltaPosition{0.0f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// The pointer, its buttons and the touches, as this frame sees them.
//
// Sources (the SDL event pump, the automation script) push events at any time between frames; at the
// start of each frame (FramePhase::Input) the queued events become that frame's state, in the order
// they came. Every transition is seen for at least one frame: once a button (or a finger) has
// changed this frame, its next change waits for the next frame, and so do all events queued after
// it. A press and a release queued within one frame therefore show as pressed (and held) this
// frame and released the next: a quick tap is never lost, and order is kept.
//
// Touch emulation (on by default): while there are no real touches, the primary button held is
// touch 0 (Began on press, Moved or Stationary while held, Ended on release). When real touches
// come, or emulation is switched off, during an emulated touch, that touch is Cancelled and the
// mouse makes no touch until its next press. The first real finger also drives the pointer and the
// primary button, as a phone's touch screen does, unless that is switched off.
class Input : public Subsystem {
  public:
    // "Mouse X" and "Mouse Y" are the pointer movement of the frame in pixels times this.
    static constexpr float kMouseAxisPerPixel = 0.1f;

    explicit Input(Engine& engine);

    // Sources.
    void pushPointerMove(float x, float y);
    void pushPointerButton(PointerButton button, bool down);  // where the last move left the pointer
    void pushTouch(int fingerId, float x, float y, TouchPhase phase);
    void pushKey(Key key, bool down);
    bool hasQueuedEvents() const { return !queue_.empty(); }

    // This frame's state.
    glm::vec2 pointerPosition() const { return position_; }
    glm::vec2 pointerDelta() const { return position_ - previousPosition_; }
    bool buttonPressed(PointerButton b = PointerButton::Primary) const { return at(pressed_, b); }
    bool buttonHeld(PointerButton b = PointerButton::Primary) const { return at(held_, b); }
    bool buttonReleased(PointerButton b = PointerButton::Primary) const { return at(released_, b); }
    // Keys and pad buttons, with the same frame rules as the pointer's buttons.
    bool keyPressed(Key k) const { return keyPressed_[index(k)]; }
    bool keyHeld(Key k) const { return keyHeld_[index(k)]; }
    bool keyReleased(Key k) const { return keyReleased_[index(k)]; }
    // Every key and button let go at once (the window lost the keyboard, say): each held one shows
    // released in the next frame.
    void releaseAllKeys();

    // "Mouse X" or "Mouse Y"; any other name is an error, logged once, and reads 0.
    float axis(std::string_view name);

    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }

    void setTouchEmulation(bool on) { emulation_ = on; }
    // Set by the interface when the current press began on one of its controls: the world behind
    // (pointer hooks of scene objects) does not get that press.
    void setPointerOverUI(bool on) { overUI_ = on; }
    bool pointerOverUI() const { return overUI_; }
    // The first real finger also moves the pointer and holds the primary button (on by default).
    void setMouseFromTouches(bool on) { mouseFromTouches_ = on; }
    bool touchEmulation() const { return emulation_; }

  private:
    struct Event {
        enum class Kind { Move, Button, Touch, Key } kind;
        float x = 0.0f, y = 0.0f;
        int id = 0;  // button or finger
        bool down = false;
        TouchPhase phase = TouchPhase::Began;
    };
    static bool at(const std::array<bool, kPointerButtonCount>& a, PointerButton b) {
        return a[static_cast<std::size_t>(b)];
    }
    static std::size_t index(Key k) { return static_cast<std::size_t>(k); }
    void beginFrame();
    bool applyKey(const Event& e, std::array<bool, kKeyCount>& changed);
    bool applyButton(const Event& e, std::array<bool, kPointerButtonCount>& changed);
    bool applyTouch(const Event& e, std::vector<int>& changedFingers);
    void emulateTouch();

    Engine& engine_;
    std::deque<Event> queue_;
    glm::vec2 position_{0.0f}, previousPosition_{0.0f};
    std::array<bool, kPointerButtonCount> pressed_{}, held_{}, released_{};
    std::array<bool, kKeyCount> keyPressed_{}, keyHeld_{}, keyReleased_{};
    std::vector<Touch> real_;     // real touches of this frame, in the order they began
    std::vector<Touch> touches_;  // real ones, or the emulated one
    bool emulation_ = true;
    bool mouseFromTouches_ = true;
    bool overUI_ = false;
    int pointerFinger_ = -1;  // the finger that drives the pointer, if any
    bool emulating_ = false;  // an emulated touch is in progress
    Touch emulated_;
    std::vector<std::string> badAxes_;
};

}  // namespace zibu::rt
