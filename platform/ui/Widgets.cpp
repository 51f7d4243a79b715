/*
 * Computes the canvas scale, guards widget values and runs listeners. Image and Slider clamp what
 * they are given before storing it, and the click and change handlers iterate over a copy of their
 * listener list, so a listener may alter the original.
 */
#include "platform/ui/Widgets.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace zibu::rt {

float Canvas::scaleFor(int screenW, int screenH) const {
    if (referenceWidth <= 0 || referenceHeight <= 0 || screenW <= 0 || screenH <= 0) return 1.0f;
    if (scaleMode == ScaleMode::Expand)
        return std::min(static_cast<float>(screenW) / referenceWidth, static_cast<float>(screenH) / referenceHeight);
    // Blending logarithms gives a geometric mean: for a 1920x1080 reference on a 3840x1080 screen
    // with match 0.5, the scales 2 and 1 give about 1.41, not 1.5.
    const float lw = std::log(static_cast<float>(screenW) / referenceWidth);
    const float lh = std::log(static_cast<float>(screenH) / referenceHeight);
    const float m = std::clamp(match, 0.0f, 1.0f);
    return std::exp(lw + (lh - lw) * m);
}

void Image::setFill(float f) {
    fill_ = std::isfinite(f) ? std::clamp(f, 0.0f, 1.0f) : 0.0f;
}

void Image::describe(nlohmann::json& out) const {
    out["fill"] = fill_;
}

void Text::describe(nlohmann::json& out) const {
    out["text"] = text;
}

void Button::click() {
    // Listeners may hide this very button: work on a copy.
    auto listeners = onClick;
    for (auto& fn : listeners)
        if (fn) fn();
}

void Button::describe(nlohmann::json& out) const {
    out["interactable"] = interactable;
}

float Slider::clampValue(float v) const {
    if (!std::isfinite(v)) v = minValue;
    // std::clamp needs its low bound first, so a slider with minValue above maxValue has them
    // sorted here.
    v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    if (v == value_) return;
    // Stored before notifying, so a listener that reads value() sees the new one.
    value_ = v;
    auto listeners = onValueChanged;
    for (auto& fn : listeners)
        if (fn) fn(v);
}

void Slider::setValueWithoutNotify(float v) {
    value_ = clampValue(v);
}

void Slider::describe(nlohmann::json& out) const {
    out["value"] = value_;
}

}  // namespace zibu::rt
