#pragma once
#include <string>

#include "platform/runtime/Engine.hpp"
#include "platform/ui/Widgets.hpp"

namespace zibu::rt {

// Lays out the interface in screen pixels, finds what the pointer is over, and delivers taps,
// presses and drags to controls.
class UISystem : public Subsystem {
  public:
    // Follows the pointer of the input subsystem from the start of the Pointer phase on, so taps on
    // controls work with a real mouse or finger (scripts may also act on controls directly).
    explicit UISystem(Engine& engine);

    // The object's rectangle in screen pixels (origin bottom left); empty if it is not under a canvas.
    UIRect pixelRect(const SceneObject& obj) const;
    // The front-most raycast-target graphic under the point, among shown objects of both scenes.
    SceneObject* hitTest(float x, float y) const;
    // The control that handles a hit: the object or its nearest ancestor with a control.
    static SceneObject* handlerOf(SceneObject* hit);

    // A finger on the screen.
    void pointerDown(float x, float y);
    void pointerMove(float x, float y);
    void pointerUp(float x, float y);

    // Direct actions on a named control, as a finger right on it would do. False when the control
    // is hidden or unusable, so nothing happens.
    bool click(SceneObject& control);
    bool press(SceneObject& control);
    bool release(SceneObject& control);
    // The first shown object of that name (scene, then survivors), else the first of that name.
    SceneObject* findControl(const std::string& name) const;

  private:
    void followPointer();
    bool usable(SceneObject& obj) const;
    Engine& engine_;
    SceneObject* pressed_ = nullptr;
    Slider* dragging_ = nullptr;
};

}  // namespace zibu::rt
