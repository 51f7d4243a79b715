/*
 * Turns pushed input events into one settled state of pointer, buttons, keys and touches per
 * frame. The push calls append to queue_; in the engine's input phase beginFrame clears the last
 * frame's transitions, plays the queue through the apply methods, and finally has emulateTouch
 * rebuild touches_. An apply method answers false when its event must wait, which stops the queue
 * for that frame. A touch can queue pointer events too, so one finger may feed both kinds of
 * state.
 */
#include "platform/input/Input.hpp"

#include <algorithm>

namespace zibu::rt {

const char* touchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Cancelled:
            return "Cancelled";
    }
    return "?";
}

namespace {
// In the order of Key: keyName indexes by the enum's value and keyFromName casts the index back. A
// name too few would leave a null entry at the end.
constexpr const char* kKeyNames[kKeyCount] = {
    "Escape", "Enter", "Space", "Tab", "Up", "Down", "Left", "Right", "Shift", "Alt", "M", "F11",
    "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadUp", "PadDown", "PadLeft", "PadRight",
};
}  // namespace

const char* keyName(Key key) {
    const auto i = static_cast<std::size_t>(key);
    return i < std::size(kKeyNames) ? kKeyNames[i] : "?";
}

bool keyFromName(std::string_view name, Key& key) {
    for (int i = 0; i < kKeyCount; ++i)
        if (name == kKeyNames[i]) {
            key = static_cast<Key>(i);
            return true;
        }
    return false;
}

Input::Input(Engine& engine) : engine_(engine) {
    // The callback holds this, so the Input must stay alive and in place while the engine runs
    // frames.
    engine_.onPhase(FramePhase::Input, [this] { beginFrame(); });
}

void Input::pushPointerMove(float x, float y) {
    Event e{Event::Kind::Move};
    e.x = x;
    e.y = y;
    queue_.push_back(e);
}

void Input::pushPointerButton(PointerButton button, bool down) {
    Event e{Event::Kind::Button};
    e.id = static_cast<int>(button);
    e.down = down;
    queue_.push_back(e);
}

void Input::pushTouch(int fingerId, float x, float y, TouchPhase phase) {
    Event e{Event::Kind::Touch};
    e.id = fingerId;
    e.x = x;
    e.y = y;
    e.phase = phase;
    queue_.push_back(e);
    if (!mouseFromTouches_) return;
    // As on a phone, the first finger is also the pointer: its press and release are the primary
    // button, so pointer hooks (pressing the pet, dragging a food) work by touch too.
    if (phase == TouchPhase::Began && pointerFinger_ < 0) {
        // Later fingers leave the pointer alone, and none already down takes over when this one
        // lifts: only a new Began does. Finger ids must not be negative, as -1 stands for no
        // finger.
        pointerFinger_ = fingerId;
        // The move goes in before the button, so the press is seen where the finger landed and not
        // where the pointer was.
        pushPointerMove(x, y);
        pushPointerButton(PointerButton::Primary, true);
    } else if (fingerId == pointerFinger_) {
        pushPointerMove(x, y);
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) {
            pushPointerButton(PointerButton::Primary, false);
            pointerFinger_ = -1;
        }
    }
}

void Input::pushKey(Key key, bool down) {
    Event e{Event::Kind::Key};
    e.id = static_cast<int>(key);
    e.down = down;
    queue_.push_back(e);
}

void Input::releaseAllKeys() {
    // Only what will be held once the queue is played, so nothing is released twice.
    std::array<bool, kKeyCount> held = keyHeld_;
    // Plays the queued key events over a copy of the held state, the last one for a key winning. A
    // held key whose release is already queued ends up false and gets no second one.
    for (const Event& e : queue_)
        if (e.kind == Event::Kind::Key) held[static_cast<std::size_t>(e.id)] = e.down;
    // The releases join the end of the queue, so a key whose press is still waiting shows pressed
    // first and released a frame later.
    for (int i = 0; i < kKeyCount; ++i)
        if (held[static_cast<std::size_t>(i)]) pushKey(static_cast<Key>(i), false);
}

float Input::axis(std::string_view name) {
    // A pointer movement of 25 pixels reads as 2.5.
    if (name == "Mouse X") return pointerDelta().x * kMouseAxisPerPixel;
    if (name == "Mouse Y") return pointerDelta().y * kMouseAxisPerPixel;
    if (std::find(badAxes_.begin(), badAxes_.end(), name) == badAxes_.end()) {
        badAxes_.emplace_back(name);
        engine_.log().error("Input axis '" + std::string(name) + "' is not defined");
    }
    return 0.0f;
}

void Input::beginFrame() {
    // Taken before the queue is played, so pointerDelta covers all of this frame's moves together.
    previousPosition_ = position_;
    pressed_ = {};
    released_ = {};
    keyPressed_ = {};
    keyReleased_ = {};
    // Ended touches stayed listed for the whole last frame. They go before the queue is played, so
    // the same finger id can begin anew in this one.
    std::erase_if(real_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : real_) {
        // A finger that gets no event this frame keeps this phase and a zero delta.
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = glm::vec2(0.0f);
    }

    std::array<bool, kPointerButtonCount> changedButtons{};
    std::array<bool, kKeyCount> changedKeys{};
    std::vector<int> changedFingers;
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        bool applied = true;
        switch (e.kind) {
            case Event::Kind::Move:
                position_ = {e.x, e.y};
                break;
            case Event::Kind::Button:
                applied = applyButton(e, changedButtons);
                break;
            case Event::Kind::Touch:
                applied = applyTouch(e, changedFingers);
                break;
            case Event::Kind::Key:
                applied = applyKey(e, changedKeys);
                break;
        }
        if (!applied) break;  // this and everything after it wait for the next frame
        queue_.pop_front();
    }
    // Has to follow the queue: it reads the position, the primary button's transitions and the
    // real touches just settled.
    emulateTouch();
}

bool Input::applyButton(const Event& e, std::array<bool, kPointerButtonCount>& changed) {
    // True also means the event is dropped: an unknown id must not block the queue for good.
    if (e.id < 0 || e.id >= kPointerButtonCount) return true;
    const auto b = static_cast<std::size_t>(e.id);
    // Tested before the changed flag, or a second press in the same frame would hold up everything
    // behind it.
    if (held_[b] == e.down) return true;  // a repeat changes nothing
    if (changed[b]) return false;
    changed[b] = true;
    held_[b] = e.down;
    (e.down ? pressed_ : released_)[b] = true;
    return true;
}

// Down, Down, Up in one frame: the first sets pressed and held, the second is passed over, and Up
// waits for the next frame.
bool Input::applyKey(const Event& e, std::array<bool, kKeyCount>& changed) {
    if (e.id < 0 || e.id >= kKeyCount) return true;
    const auto k = static_cast<std::size_t>(e.id);
    if (keyHeld_[k] == e.down) return true;  // a key's auto-repeat changes nothing
    if (changed[k]) return false;
    changed[k] = true;
    keyHeld_[k] = e.down;
    (e.down ? keyPressed_ : keyReleased_)[k] = true;
    return true;
}

bool Input::applyTouch(const Event& e, std::vector<int>& changedFingers) {
    const bool changed =
        std::find(changedFingers.begin(), changedFingers.end(), e.id) != changedFingers.end();
    auto it = std::find_if(real_.begin(), real_.end(), [&](const Touch& t) { return t.fingerId == e.id; });
    const glm::vec2 p{e.x, e.y};
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled;

    if (it == real_.end()) {
        if (ending) return true;    // a finger we never saw begin
        if (changed) return false;  // it ended this frame: it begins again in the next one
        // A move of an unknown finger is taken as its beginning.
        real_.push_back(Touch{e.id, p, glm::vec2(0.0f), TouchPhase::Began});
        changedFingers.push_back(e.id);
        return true;
    }
    // The beginning (or end) of a finger stays visible for a whole frame before anything else of it.
    if (changed) return false;
    // Adds up over the frame and needs the old position, so it comes before the assignment: x
    // going 10, 14, 11 gives 4 - 3 = 1.
    it->deltaPosition += p - it->position;
    it->position = p;
    if (ending) {
        it->phase = e.phase;
        // Only a beginning or an end is recorded here. Plain moves are not, so several moves and
        // the end after them fit in one frame.
        changedFingers.push_back(e.id);
    } else if (e.phase == TouchPhase::Moved || it->deltaPosition != glm::vec2(0.0f)) {
        it->phase = TouchPhase::Moved;
    }
    return true;
}

void Input::emulateTouch() {
    // A real touch counts through the frame in which it ends. The primary press that a finger
    // queues therefore starts no emulated touch beside the real one.
    const bool allowed = emulation_ && real_.empty();
    bool shown = false;
    if (emulating_) {
        shown = true;
        // Measured from the emulated touch's own last position, which is the pointer's position of
        // the frame before.
        const glm::vec2 delta = position_ - emulated_.position;
        if (!allowed) {
            emulated_.phase = TouchPhase::Cancelled;
            emulated_.deltaPosition = glm::vec2(0.0f);
            emulating_ = false;
        } else {
            emulated_.deltaPosition = delta;
            emulated_.position = position_;
            if (released_[0]) {
                emulated_.phase = TouchPhase::Ended;
                emulating_ = false;
            } else {
                emulated_.phase = delta != glm::vec2(0.0f) ? TouchPhase::Moved : TouchPhase::Stationary;
            }
        }
    } else if (allowed && pressed_[0]) {
        emulated_ = Touch{0, position_, glm::vec2(0.0f), TouchPhase::Began};
        emulating_ = true;
        shown = true;
    }
    touches_ = real_;
    // shown is kept apart from emulating_ because a touch that ended or was cancelled just now
    // must still be listed once. A cancelled one comes after the real touches.
    if (shown) touches_.push_back(emulated_);
}

}  // namespace zibu::rt
