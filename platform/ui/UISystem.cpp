/*
 * Turns anchored rectangles into screen pixels and uses them to route pointer input to controls. A
 * press goes through hitTest() to find the front graphic, then handlerOf() to find the control
 * that owns it; pressed_ and dragging_ remember that control until the release. The same press,
 * release and click actions can be called directly, without a pointer position.
 */
#include "platform/ui/UISystem.hpp"

#include <algorithm>

#include "platform/input/Input.hpp"

namespace zibu::rt {

UISystem::UISystem(Engine& engine) : engine_(engine) {
    engine_.onPhase(FramePhase::Pointer, [this] { followPointer(); });
}

void UISystem::followPointer() {
    auto& input = engine_.subsystem<Input>();
    const glm::vec2 p = input.pointerPosition();
    if (input.buttonPressed()) {
        // Whatever the interface draws under the pointer takes the press from the world behind it.
        input.setPointerOverUI(hitTest(p.x, p.y) != nullptr);
        pointerDown(p.x, p.y);
    } else if (input.buttonHeld()) {
        if (input.pointerDelta() != glm::vec2(0.0f)) pointerMove(p.x, p.y);
    } else if (input.buttonReleased()) {
        pointerUp(p.x, p.y);
    }
    // The flag outlasts the button by one frame: it is still set in the frame of the release, so
    // code that reacts to the release can see that the press began on the interface.
    if (!input.buttonHeld() && !input.buttonReleased()) input.setPointerOverUI(false);
}

namespace {

// Anchors are fractions of the parent, and sizeDelta is added to the span between them. In an 800
// by 600 parent, anchors and pivot of 0.5, size 200 by 100 and position (0, 50) put the pivot at
// (400, 350) and the lower left corner at (300, 300). With anchors from 0 to 1, a sizeDelta of -20
// gives a width of 780.
UIRect place(const UIRect& parent, const RectUI& r) {
    const float ax0 = parent.x + parent.w * r.anchorMin.x, ay0 = parent.y + parent.h * r.anchorMin.y;
    const float ax1 = parent.x + parent.w * r.anchorMax.x, ay1 = parent.y + parent.h * r.anchorMax.y;
    const float w = (ax1 - ax0) + r.sizeDelta.x, h = (ay1 - ay0) + r.sizeDelta.y;
    const float px = ax0 + (ax1 - ax0) * r.pivot.x + r.anchoredPosition.x;
    const float py = ay0 + (ay1 - ay0) * r.pivot.y + r.anchoredPosition.y;
    return {px - w * r.pivot.x, py - h * r.pivot.y, w, h};
}

}  // namespace

UIRect UISystem::pixelRect(const SceneObject& obj) const {
    // Collected from the object up to its nearest canvas, then applied in reverse, since each
    // rectangle depends on its parent's. The maths runs in canvas units and is scaled to pixels at
    // the end. Objects without a RectUI pass their parent's rectangle on, and the canvas object
    // itself covers the whole screen.
    std::vector<const SceneObject*> chain;
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        if ((canvas = o->getComponent<Canvas>())) break;
        chain.push_back(o);
    }
    if (!canvas) return {};
    const float s = canvas->scaleFor(engine_.screenWidth(), engine_.screenHeight());
    UIRect r{0, 0, engine_.screenWidth() / s, engine_.screenHeight() / s};
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (const auto* rt = (*it)->getComponent<RectUI>()) r = place(r, *rt);
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

SceneObject* UISystem::hitTest(float x, float y) const {
    // Canvases front to back; inside one, what is drawn last is in front.
    std::vector<std::pair<const Canvas*, SceneObject*>> canvases;
    auto collect = [&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) {
            if (auto* c = o.getComponent<Canvas>(); c && o.activeInHierarchy()) canvases.emplace_back(c, &o);
        });
    };
    if (engine_.activeScene()) collect(*engine_.activeScene());
    collect(const_cast<Engine&>(engine_).persistentScene());
    // The sort is stable, so with equal sorting orders the active scene's canvases are tested
    // before the persistent scene's.
    std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
        return a.first->sortingOrder > b.first->sortingOrder;
    });
    for (auto& [canvas, root] : canvases) {
        std::vector<SceneObject*> drawOrder;
        // Parents are listed before their children, so the reverse pass below tries children
        // first. A hidden object cuts off its whole branch.
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            if (!o.activeSelf() || o.destroyed()) return;
            drawOrder.push_back(&o);
            for (auto& ch : o.children()) walk(*ch);
        };
        walk(*root);
        for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
            SceneObject* o = *it;
            bool target = false;
            for (auto& c : o->components())
                if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->raycastTarget && g->enabled())
                    target = true;
            // The result need not be a control: a plain panel with a raycast target is returned as
            // well and so shields what lies behind it.
            if (target && pixelRect(*o).contains(x, y)) return o;
        }
    }
    return nullptr;
}

// A tap on a button's label thus reaches the button. The search stops at the nearest control even
// if it is unusable, so a disabled button does not pass the press on to a control above it in the
// tree.
SceneObject* UISystem::handlerOf(SceneObject* hit) {
    for (SceneObject* o = hit; o; o = o->parent())
        if (o->getComponent<Selectable>() || o->getComponent<PressEvents>()) return o;
    return nullptr;
}

bool UISystem::usable(SceneObject& obj) const {
    if (!obj.activeInHierarchy() || obj.destroyed()) return false;
    if (auto* s = obj.getComponent<Selectable>()) return s->usable();
    return true;
}

void UISystem::pointerDown(float x, float y) {
    pressed_ = handlerOf(hitTest(x, y));
    dragging_ = nullptr;
    if (!pressed_ || !usable(*pressed_)) {
        pressed_ = nullptr;
        return;
    }
    if (auto* s = pressed_->getComponent<Slider>()) {
        // Set before the call because pointerMove() acts on dragging_; the slider jumps to the
        // pressed point at once.
        dragging_ = s;
        pointerMove(x, y);
    }
    press(*pressed_);
}

void UISystem::pointerMove(float x, float /*y*/) {
    if (!dragging_ || !dragging_->usable()) return;
    const UIRect r = pixelRect(dragging_->gameObject());
    // The height is ignored, so a drag continues above or below the slider, and positions past the
    // ends clamp. At x 150, a slider starting at 100 and 200 wide gets 0.25.
    if (r.w > 0) dragging_->setNormalized(std::clamp((x - r.x) / r.w, 0.0f, 1.0f));
}

void UISystem::pointerUp(float x, float y) {
    // Cleared before any listener runs, so code called from here already sees no press in
    // progress.
    SceneObject* was = std::exchange(pressed_, nullptr);
    dragging_ = nullptr;
    if (!was) return;
    // A release goes to the pressed control wherever the finger is; a click only if still over it.
    if (auto* pe = was->getComponent<PressEvents>(); pe && was->activeInHierarchy()) {
        // Iterates over a copy, so a listener can add or remove listeners without disturbing the
        // loop.
        auto listeners = pe->onRelease;
        for (auto& fn : listeners)
            if (fn) fn();
    }
    if (auto* sel = was->getComponent<Selectable>()) sel->pressed = false;
    // Tested after the release listeners, so a control they have hidden or disabled gets no click.
    if (handlerOf(hitTest(x, y)) == was && usable(*was))
        if (auto* b = was->getComponent<Button>()) b->click();
}

// Acts on Buttons alone and sends no press or release events.
bool UISystem::click(SceneObject& control) {
    if (!usable(control)) return false;
    auto* b = control.getComponent<Button>();
    if (!b) return false;
    b->click();
    return true;
}

bool UISystem::press(SceneObject& control) {
    if (!usable(control)) return false;
    if (auto* sel = control.getComponent<Selectable>()) sel->pressed = true;
    auto* pe = control.getComponent<PressEvents>();
    // A Selectable without PressEvents still counts as pressed, which lets FocusNavigator hold a
    // plain button and click it on release.
    if (!pe) return control.getComponent<Selectable>() != nullptr;
    auto listeners = pe->onPress;
    for (auto& fn : listeners)
        if (fn) fn();
    return true;
}

bool UISystem::release(SceneObject& control) {
    // Checks visibility but not usable(), so a control disabled while it was held still gets its
    // release.
    if (!control.activeInHierarchy() || control.destroyed()) return false;
    if (auto* sel = control.getComponent<Selectable>()) sel->pressed = false;
    auto* pe = control.getComponent<PressEvents>();
    // False here means there were no listeners to call; the pressed flag has been cleared all the
    // same.
    if (!pe) return false;
    auto listeners = pe->onRelease;
    for (auto& fn : listeners)
        if (fn) fn();
    return true;
}

SceneObject* UISystem::findControl(const std::string& name) const {
    SceneObject* first = nullptr;
    SceneObject* shown = nullptr;
    auto look = [&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) {
            // Once a shown match is found the remaining objects are skipped. A hidden match is
            // only remembered, so a shown object in the persistent scene wins over a hidden one in
            // the active scene. The result is null if the name is nowhere.
            if (shown || o.name() != name) return;
            if (!first) first = &o;
            if (o.activeInHierarchy()) shown = &o;
        });
    };
    if (engine_.activeScene()) look(*engine_.activeScene());
    if (!shown) look(const_cast<Engine&>(engine_).persistentScene());
    return shown ? shown : first;
}

}  // namespace zibu::rt
