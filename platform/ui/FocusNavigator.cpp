/*
 * Gives the interface a keyboard and pad focus that acts on controls through UISystem. Each
 * Pointer phase, update() first checks that the focused control can still be reached, then handles
 * the activation keys, then movement, and finally redraws the ring. The focused control and the
 * held one are tracked apart, so a press is released on the control that received it even if the
 * focus has moved since. The ring is made of four images on a canvas of its own in the persistent
 * scene.
 */
#include "platform/ui/FocusNavigator.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/Input.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"
#include "platform/ui/UISystem.hpp"

namespace zibu::rt {

namespace {

constexpr float kRingPixels = 5.0f;  // line width of the ring at a canvas scale of 1
const glm::vec4 kRingColor{1.0f, 0.82f, 0.16f, 1.0f};
// Used both to create the ring's children and to look them up again; the order must match sides[]
// in placeRing().
const char* const kRingSides[] = {"FocoArriba", "FocoAbajo", "FocoIzquierda", "FocoDerecha"};

struct Placed {
    SceneObject* control;
    UIRect rect;
};

}  // namespace

FocusNavigator::FocusNavigator(Engine& engine) : engine_(engine) {
    engine_.subsystem<UISystem>();  // the pointer's turn in the frame comes first
    engine_.onPhase(FramePhase::Pointer, [this] { update(); });
    engine_.onPhase(FramePhase::SceneChanged, [this] {
        // The pointers are dropped without a release, as the old scene's controls may no longer
        // exist. ringShown_ is kept, but placeRing() hides the ring while nothing is focused.
        focused_ = held_ = nullptr;
        placeRing();
    });
}

void FocusNavigator::setSuspended(bool on) {
    if (on == suspended_) return;
    suspended_ = on;
    // update() returns before reading keys while suspended, so the key's own release would go
    // unseen; the held control is let go here instead.
    if (on && held_) activate(false);
    placeRing();
}

std::vector<SceneObject*> FocusNavigator::reachableControls() const {
    const auto& ui = const_cast<Engine&>(engine_).subsystem<UISystem>();
    std::vector<Placed> found;
    auto collect = [&](const Scene& s) {
        s.forEachObject([&](SceneObject& o) {
            if (!o.activeInHierarchy() || o.destroyed()) return;
            auto* sel = o.getComponent<Selectable>();
            // Objects with PressEvents alone count as controls too; the usable() check applies
            // just to those with a Selectable.
            if (!sel && !o.getComponent<PressEvents>()) return;
            if (sel && !sel->usable()) return;
            const UIRect r = ui.pixelRect(o);
            if (r.w <= 0 || r.h <= 0) return;
            const glm::vec2 c = r.center();
            if (c.x < 0 || c.y < 0 || c.x > static_cast<float>(engine_.screenWidth()) ||
                c.y > static_cast<float>(engine_.screenHeight()))
                return;
            // The hit may be a child such as a label, so it is resolved to its control before
            // comparing. A control whose centre is covered by another raycast target is left out,
            // even if its edges show.
            if (UISystem::handlerOf(ui.hitTest(c.x, c.y)) != &o) return;
            found.push_back({&o, r});
        });
    };
    if (engine_.activeScene()) collect(*engine_.activeScene());
    collect(const_cast<Engine&>(engine_).persistentScene());

    // Rows: controls whose centres are within half the lower one's height of the row's first.
    std::stable_sort(found.begin(), found.end(),
                     [](const Placed& a, const Placed& b) { return a.rect.center().y > b.rect.center().y; });
    std::vector<SceneObject*> out;
    // Each row is measured from its first control, not from the previous one, so a slanting line
    // of controls cannot chain into one row. With heights of 40 and centres at y 500, 485 and 470,
    // the gaps are 15 and 30 against a limit of 20: the first two share a row and the third starts
    // another.
    for (std::size_t i = 0; i < found.size();) {
        std::size_t j = i + 1;
        const float top = found[i].rect.center().y;
        while (j < found.size() &&
               top - found[j].rect.center().y < 0.5f * std::min(found[i].rect.h, found[j].rect.h))
            ++j;
        std::stable_sort(
            found.begin() + static_cast<std::ptrdiff_t>(i), found.begin() + static_cast<std::ptrdiff_t>(j),
            [](const Placed& a, const Placed& b) { return a.rect.center().x < b.rect.center().x; });
        for (std::size_t k = i; k < j; ++k) out.push_back(found[k].control);
        i = j;
    }
    return out;
}

// The control is not checked here; if it cannot be reached, the next unsuspended update() replaces
// it. Passing null clears the focus and hides the ring.
void FocusNavigator::focus(SceneObject* control) {
    focused_ = control;
    ringShown_ = control != nullptr;
    placeRing();
}

void FocusNavigator::update() {
    auto& in = engine_.subsystem<Input>();
    if (in.buttonPressed() || !in.touches().empty()) {
        // A pointer in use: no ring, as on a phone.
        if (ringShown_) {
            ringShown_ = false;
            placeRing();
        }
    }
    if (suspended_) return;
    if (focused_) {
        const auto reach = reachableControls();
        if (std::find(reach.begin(), reach.end(), focused_) == reach.end()) {
            // Its panel closed or something covers it now: let go without a click (a finger that
            // slid off), and the focus goes to the first control of what is in front now.
            if (SceneObject* was = std::exchange(held_, nullptr)) engine_.subsystem<UISystem>().release(*was);
            // Without a visible ring the focus is simply cleared, so a mouse or touch user does
            // not get a new focus picked for them.
            focused_ = ringShown_ && !reach.empty() ? reach.front() : nullptr;
        }
    }
    auto pressed = [&](Key a, Key b) { return in.keyPressed(a) || in.keyPressed(b); };
    const bool activateDown =
        in.keyPressed(Key::Enter) || in.keyPressed(Key::Space) || in.keyPressed(Key::PadA);
    const bool activateUp =
        in.keyReleased(Key::Enter) || in.keyReleased(Key::Space) || in.keyReleased(Key::PadA);
    // Alt+Enter belongs to the window (full screen).
    if (activateDown && !in.keyHeld(Key::Alt)) activate(true);
    // Enter, Space and pad A act as one button: releasing Enter while Space is still down keeps
    // the control held.
    if (activateUp && held_ && !in.keyHeld(Key::Enter) && !in.keyHeld(Key::Space) && !in.keyHeld(Key::PadA))
        activate(false);

    // Looked up after the activation keys, because activate(true) may just have set the focus.
    Slider* slider = focused_ ? focused_->getComponent<Slider>() : nullptr;
    const int side = pressed(Key::Right, Key::PadRight) ? 1 : pressed(Key::Left, Key::PadLeft) ? -1 : 0;
    if (in.keyPressed(Key::Tab)) {
        move(in.keyHeld(Key::Shift) ? -1 : 1);
    } else if (slider && side != 0) {
        // A continuous slider moves a tenth of its range per key press, so one from 0 to 5 moves
        // by 0.5. While a slider is focused, left and right change its value and do not move the
        // focus.
        const float step = slider->wholeNumbers ? 1.0f : (slider->maxValue - slider->minValue) / 10.0f;
        slider->setValue(slider->value() + static_cast<float>(side) * step);
        ringShown_ = true;
    } else if (side != 0) {
        moveToward(static_cast<float>(side), 0.0f);
    } else if (pressed(Key::Up, Key::PadUp)) {
        moveToward(0.0f, 1.0f);
    } else if (pressed(Key::Down, Key::PadDown)) {
        moveToward(0.0f, -1.0f);
    }
    // Repeated on each unsuspended update, so the ring follows a control that moves or resizes.
    placeRing();
}

void FocusNavigator::move(int step) {
    const auto reach = reachableControls();
    ringShown_ = true;
    if (reach.empty()) {
        focused_ = nullptr;
        return;
    }
    auto it = std::find(reach.begin(), reach.end(), focused_);
    const auto n = static_cast<std::ptrdiff_t>(reach.size());
    // With no current position, going forward starts at the first control and going back at the
    // last. Otherwise the index wraps: from 0 with step -1 and n = 4, (0 - 1 + 4) % 4 = 3. Adding
    // n keeps the remainder from being negative for steps of one.
    std::ptrdiff_t i = it == reach.end() ? (step > 0 ? 0 : n - 1) : (it - reach.begin() + step + n) % n;
    focused_ = reach[static_cast<std::size_t>(i)];
}

void FocusNavigator::moveToward(float dx, float dy) {
    const auto& ui = engine_.subsystem<UISystem>();
    const auto reach = reachableControls();
    ringShown_ = true;
    // If the focus is missing or unreachable, the key only lands on the first control; the
    // direction counts from the next press on.
    if (!focused_ || std::find(reach.begin(), reach.end(), focused_) == reach.end()) {
        focused_ = reach.empty() ? nullptr : reach.front();
        return;
    }
    const glm::vec2 from = ui.pixelRect(*focused_).center();
    SceneObject* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (SceneObject* o : reach) {
        if (o == focused_) continue;
        const glm::vec2 d = ui.pixelRect(*o).center() - from;
        // (dx, dy) is a unit vector along one axis, so this is the distance in the wanted
        // direction, and across is the distance to the side. Controls not more than one pixel
        // ahead are skipped.
        const float along = d.x * dx + d.y * dy;
        if (along <= 1.0f) continue;
        const float across = std::abs(d.x * dy - d.y * dx);
        // Straight ahead wins over a nearer control far to the side.
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = o;
        }
    }
    // With nothing that way the focus stays where it is; unlike move(), this does not wrap.
    if (best) focused_ = best;
}

void FocusNavigator::activate(bool down) {
    auto& ui = engine_.subsystem<UISystem>();
    if (down) {
        if (held_) return;
        if (!focused_) {
            move(1);  // the first press shows where the focus is
            return;
        }
        ringShown_ = true;
        // A refused press leaves held_ null, so the matching key release does nothing.
        if (ui.press(*focused_)) held_ = focused_;
        return;
    }
    SceneObject* was = std::exchange(held_, nullptr);
    if (!was) return;
    // As a finger lifted over the control: the release, then the click if it can still be used.
    ui.release(*was);
    // Checked after the release, whose listeners may have made the button unusable.
    if (auto* b = was->getComponent<Button>(); b && b->usable()) b->click();
}

SceneObject& FocusNavigator::ringCanvas() {
    if (ring_) return *ring_;
    auto& s = engine_.persistentScene();
    // Built on first use and kept in the persistent scene, so the cached pointer outlasts scene
    // changes.
    ring_ = &s.createObject("AnilloFoco");
    auto& canvas = ring_->addComponent<Canvas>();
    canvas.sortingOrder = 10000;  // above every panel
    canvas.referenceWidth = static_cast<float>(std::max(engine_.screenWidth(), 1));
    canvas.referenceHeight = static_cast<float>(std::max(engine_.screenHeight(), 1));
    for (const char* name : kRingSides) {
        auto& side = ring_->addChild(name);
        RectUI r;
        // With anchors and pivot at the bottom left corner, anchoredPosition is directly the
        // side's lower left corner, as placeRing() expects.
        r.anchorMin = r.anchorMax = r.pivot = glm::vec2(0.0f);
        side.addComponent<RectUI>(r);
        auto& img = side.addComponent<Image>();
        img.color = kRingColor;
        // Otherwise hitTest() would find the ring, on its high sorting order, before the controls
        // beneath it.
        img.raycastTarget = false;
    }
    ring_->setActive(false);
    return *ring_;
}

void FocusNavigator::placeRing() {
    const bool show = ringShown_ && !suspended_ && focused_;
    if (!show) {
        if (ring_) ring_->setActive(false);
        return;
    }
    auto& ui = engine_.subsystem<UISystem>();
    SceneObject& ring = ringCanvas();
    auto* canvas = ring.getComponent<Canvas>();
    // The ring's canvas is laid out in screen pixels whatever the window's size.
    canvas->referenceWidth = static_cast<float>(engine_.screenWidth());
    canvas->referenceHeight = static_cast<float>(engine_.screenHeight());
    const UIRect r = ui.pixelRect(*focused_);
    // The line grows with the screen but not below its base size: 1080 pixels high give scale 1.5,
    // so w = 7.5 and gap = 3. For a control at x 100 and 200 wide, x0 = 89.5 and x1 = 303, and the
    // top side is 221 wide, covering both corners.
    const float scale = std::max(1.0f, static_cast<float>(engine_.screenHeight()) / 720.0f);
    const float w = kRingPixels * scale, gap = 2.0f * scale;
    const float x0 = r.x - gap - w, y0 = r.y - gap - w, x1 = r.x + r.w + gap, y1 = r.y + r.h + gap;
    const glm::vec4 sides[] = {
        {x0, y1, x1 + w - x0, w},  // top
        {x0, y0, x1 + w - x0, w},  // bottom
        {x0, y0, w, y1 + w - y0},  // left
        {x1, y0, w, y1 + w - y0},  // right
    };
    for (std::size_t i = 0; i < std::size(kRingSides); ++i) {
        auto* side = ring.child(kRingSides[i]);
        auto* rect = side->getComponent<RectUI>();
        rect->anchoredPosition = {sides[i].x, sides[i].y};
        rect->sizeDelta = {sides[i].z, sides[i].w};
    }
    ring.setActive(true);
}

}  // namespace zibu::rt
