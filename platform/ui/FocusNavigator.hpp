#pragma once
#include <vector>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

class SceneObject;
struct UIRect;

// Menus from the keyboard or a game controller: Tab and Shift+Tab step through the controls a
// finger could reach right now, in reading order; the arrows (and the pad's cross) go to the
// nearest one that way; Enter, Space or pad A press the focused control while held and let it go
// on release, as a finger would (so hold-to-buy works); Left and Right move a focused slider. A
// ring is drawn around the focused control from the first key on, until the pointer is used.
class FocusNavigator : public Subsystem {
  public:
    explicit FocusNavigator(Engine& engine);

    // While suspended (a minigame in play owns the arrows and Enter) keys do nothing here and the
    // ring is hidden.
    void setSuspended(bool on);
    bool suspended() const { return suspended_; }

    // The shown, usable controls whose centre a tap would reach now (nothing over them), in reading
    // order: rows from the top, left to right within a row.
    std::vector<SceneObject*> reachableControls() const;
    SceneObject* focused() const { return focused_; }
    void focus(SceneObject* control);
    bool ringShown() const { return ringShown_; }

  private:
    void update();
    void move(int step);
    void moveToward(float dx, float dy);
    void activate(bool down);
    void placeRing();
    SceneObject& ringCanvas();

    Engine& engine_;
    SceneObject* focused_ = nullptr;
    SceneObject* held_ = nullptr;  // the control Enter pressed and has not let go yet
    SceneObject* ring_ = nullptr;  // the ring's canvas, among the surviving objects
    bool ringShown_ = false;
    bool suspended_ = false;
};

}  // namespace zibu::rt
