/*
 * Computes the value of an animation curve at a given time, tells when its shape ends, and checks
 * its numbers. The kind selects which fields count, and the others are ignored. evaluate() doesn't
 * validate anything: it relies on the rules that problem() tests, such as key times in increasing
 * order, so a curve should pass problem() before it is sampled.
 */
#include "platform/anim/Curve.hpp"

#include <algorithm>
#include <cmath>

namespace zibu::rt {

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
bool finite(float v) {
    return std::isfinite(v);
}
}  // namespace

float Curve::evaluate(float t) const {
    switch (kind) {
        case CurveKind::Constant:
            return value;
        case CurveKind::Sine:
            return amplitude * std::sin(kTwoPi * (frequency * t + phase));
        case CurveKind::Pulse: {
            const float u = frequency * t + phase;
            // Subtracting the floor leaves the position within the current cycle, also when a
            // negative phase makes u negative. With frequency 2, phase 0 and width 0.25, time 0.6
            // gives u = 1.2 and a position of 0.2, so the pulse is on.
            return u - std::floor(u) < width ? amplitude : 0.0f;
        }
        case CurveKind::Ramp: {
            if (t < start) return from;
            // The zero-duration test keeps the division below from dividing by zero and makes such
            // a ramp a step at `start`.
            if (duration <= 0.0f || t >= start + duration) return to;
            return from + (to - from) * (t - start) / duration;
        }
        case CurveKind::Keys: {
            if (keys.empty()) return 0.0f;
            // These two holds also guard the search: past them t lies strictly between the first
            // and last key, so the key found has a predecessor and is never the end iterator.
            if (t <= keys.front().x) return keys.front().y;
            if (t >= keys.back().x) return keys.back().y;
            const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                               [](float time, const glm::vec2& k) { return time < k.x; });
            const glm::vec2 b = *next, a = *(next - 1);
            // The search ensures a.x <= t < b.x, so the divisor is positive. Between (0.25, 0.3)
            // and (0.5, 0), time 0.375 gives 0.3 - 0.3 * 0.125 / 0.25 = 0.15.
            return a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x);
        }
    }
    return 0.0f;
}

float Curve::end() const {
    if (kind == CurveKind::Ramp) return start + duration;
    if (kind == CurveKind::Keys && !keys.empty()) return keys.back().x;
    return 0.0f;
}

// Reports the first problem found and looks only at the fields the kind uses.
std::string Curve::problem() const {
    switch (kind) {
        case CurveKind::Constant:
            return finite(value) ? "" : "value must be a finite number";
        case CurveKind::Sine:
        case CurveKind::Pulse:
            if (!finite(amplitude) || !finite(phase)) return "amplitude and phase must be finite numbers";
            // Written as a negated >= so that NaN, for which every ordering comparison is false,
            // is rejected too.
            if (!(frequency >= 0.0f && finite(frequency))) return "frequency must not be negative";
            if (kind == CurveKind::Pulse && !(width >= 0.0f && width <= 1.0f))
                return "width must be in [0, 1]";
            return "";
        case CurveKind::Ramp:
            if (!finite(from) || !finite(to)) return "from and to must be finite numbers";
            if (!(start >= 0.0f && finite(start))) return "start must not be negative";
            if (!(duration >= 0.0f && finite(duration))) return "duration must not be negative";
            return "";
        case CurveKind::Keys:
            if (keys.empty()) return "keys need at least one [time, value]";
            for (std::size_t i = 0; i < keys.size(); ++i) {
                if (!finite(keys[i].x) || !finite(keys[i].y)) return "keys must be finite numbers";
                if (keys[i].x < 0.0f) return "key times must not be negative";
                // The binary search in evaluate() needs ordered times. Equal times are refused as
                // well, so a jump takes two keys slightly apart.
                if (i > 0 && !(keys[i].x > keys[i - 1].x)) return "key times must increase";
            }
            return "";
    }
    return "unknown curve kind";
}

}  // namespace zibu::rt
