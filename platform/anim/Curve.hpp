#pragma once
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace zibu::rt {

enum class CurveKind { Constant, Sine, Pulse, Ramp, Keys };

// A value over clip time (seconds). Clips add it to a part's rest pose, so 0 is the rest.
struct Curve {
    CurveKind kind = CurveKind::Constant;
    float value = 0.0f;            // constant
    float amplitude = 0.0f;        // sine, pulse
    float frequency = 1.0f;        // sine, pulse: cycles per second, >= 0
    float phase = 0.0f;            // sine, pulse: in cycles, so 0.25 is a quarter period
    float width = 0.5f;            // pulse: the part of each period spent at amplitude, in [0, 1]
    float from = 0.0f, to = 0.0f;  // ramp: the values at its start and end
    float start = 0.0f;            // ramp: when it leaves `from`, >= 0
    float duration = 0.0f;         // ramp: how long it takes to reach `to`, >= 0
    std::vector<glm::vec2> keys;   // keys: (time, value), times increasing; linear between, held outside

    // sine: amplitude * sin(2 pi (frequency t + phase))
    // pulse: amplitude while frac(frequency t + phase) < width, else 0
    float evaluate(float t) const;
    // When its shape ends (ramp, keys); 0 for the kinds that never end.
    float end() const;
    // What is wrong with it, or empty.
    std::string problem() const;
};

}  // namespace zibu::rt
