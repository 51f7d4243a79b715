#pragma once
#include <cstdint>
#include <string>

namespace zibu::rt {

// What the window saw since the last poll, in a form the input subsystem takes. Positions are drawable
// pixels with the origin at the bottom left, as the engine's screen is.
struct DesktopEvent {
    enum class Kind {
        Quit,         // the window was closed (or the session asked to quit)
        Resize,       // the drawable is now width x height pixels
        MouseMove,    // x, y
        MouseButton,  // button (0 primary, 1 secondary, 2 middle), down, at x, y
        FingerDown,   // finger, x, y
        FingerMove,
        FingerUp,
        Key,          // a key or pad button went down or up: keyName ("Escape", "F12", "Space", "A"...;
                      // pad buttons "PadA", "PadB", "PadX", "PadY", "PadStart", "PadBack", "PadUp",
                      // "PadDown", "PadLeft", "PadRight", the left stick as the cross), down, repeat,
                      // alt and shift held
        FocusGained,  // the window has the keyboard again
        FocusLost,
        Hidden,  // minimised or hidden
        Shown    // restored or shown again
    };
    Kind kind = Kind::Quit;
    float x = 0.0f, y = 0.0f;
    int button = 0;
    bool down = false;
    bool fromTouch = false;  // a mouse event SDL made from a finger (the finger's own events come too)
    int finger = 0;          // small ids, the lowest free one given to each new finger, as touch lists use
    int width = 0, height = 0;
    std::string keyName;
    bool repeat = false;
    bool alt = false, shift = false;
};

}  // namespace zibu::rt
