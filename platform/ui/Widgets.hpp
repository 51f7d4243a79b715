#pragma once
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu::rt {

// Placement of an interface object inside its parent's rectangle, in canvas units: anchors are
// fractions of the parent, the pivot a fraction of the object's own size, the anchored position
// the pivot's offset from the anchors' point, and the size delta what is added to the anchors' span.
struct RectUI : ComponentOf<RectUI> {
    ZIBU_COMPONENT(RectUI)
    glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f};
    glm::vec2 anchoredPosition{0.0f}, sizeDelta{100.0f};

    // Fills the parent.
    static RectUI stretch() {
        RectUI r;
        r.anchorMin = glm::vec2(0.0f);
        r.anchorMax = glm::vec2(1.0f);
        r.sizeDelta = glm::vec2(0.0f);
        return r;
    }
};

struct UIRect {
    float x = 0, y = 0, w = 0, h = 0;  // bottom-left corner and size
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
    glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

// The root of an interface: laid out from a reference resolution, scaled to the screen by
// matching width and height in the given blend, so it fits any window.
struct Canvas : ComponentOf<Canvas> {
    ZIBU_COMPONENT(Canvas)
    float referenceWidth = 1920.0f, referenceHeight = 1080.0f;
    // Expand keeps the whole reference area on screen whatever the window's shape (landscape or
    // portrait); MatchWidthOrHeight blends the two scales by `match`.
    enum class ScaleMode { Expand, MatchWidthOrHeight };
    ScaleMode scaleMode = ScaleMode::Expand;
    float match = 0.5f;  // 0 follows the width, 1 the height
    int sortingOrder = 0;
    float scaleFor(int screenW, int screenH) const;
};

// Something drawn: the hit test only sees graphics that are raycast targets.
struct Graphic : Component {
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
};

struct Image : Graphic {
    ZIBU_COMPONENT(Image)
    std::unique_ptr<Component> clone() const override { return std::make_unique<Image>(*this); }
    enum class Type { Simple, Filled };
    std::string sprite;  // picture name, resolved by the drawing backend
    Type type = Type::Simple;
    bool fillHorizontal = true;
    void setFill(float f);
    float fillAmount() const { return fill_; }
    void describe(nlohmann::json& out) const override;

  private:
    float fill_ = 1.0f;
};

struct Text : Graphic {
    ZIBU_COMPONENT(Text)
    std::unique_ptr<Component> clone() const override { return std::make_unique<Text>(*this); }
    enum class Align { Left, Center, Right };
    std::string text;
    bool rich = false;  // <b>, <i>, <color=#rrggbb>, <size=n> tags
    float fontSize = 36.0f;
    Align align = Align::Center;
    Text() { raycastTarget = false; }
    void describe(nlohmann::json& out) const override;
};

// A control that can be made unusable; a pressed state for drawing.
struct Selectable : Component {
    bool interactable = true;
    bool pressed = false;
    bool usable() const { return interactable && isActiveAndEnabled(); }
};

struct Button : Selectable {
    ZIBU_COMPONENT(Button)
    std::unique_ptr<Component> clone() const override { return std::make_unique<Button>(*this); }
    std::vector<std::function<void()>> onClick;
    void addListener(std::function<void()> fn) { onClick.push_back(std::move(fn)); }
    void click();
    void describe(nlohmann::json& out) const override;
};

struct Slider : Selectable {
    ZIBU_COMPONENT(Slider)
    std::unique_ptr<Component> clone() const override { return std::make_unique<Slider>(*this); }
    float minValue = 0.0f, maxValue = 1.0f;
    bool wholeNumbers = false;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    // Clamped to the range; listeners hear of a change.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    // The value at a fraction 0..1 of the track (a drag along it).
    void setNormalized(float t) { setValue(minValue + (maxValue - minValue) * t); }
    void describe(nlohmann::json& out) const override;

  private:
    float clampValue(float v) const;
    float value_ = 0.0f;
};

// Press and release listeners on a control (a hold-to-buy button, for instance).
struct PressEvents : Component {
    ZIBU_COMPONENT(PressEvents)
    std::unique_ptr<Component> clone() const override { return std::make_unique<PressEvents>(*this); }
    std::vector<std::function<void()>> onPress, onRelease;
};

}  // namespace zibu::rt
