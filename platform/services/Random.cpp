#include "platform/services/Random.hpp"

#include <cmath>
#include <glm/geometric.hpp>

namespace zibu::rt {

// The draws are written out here rather than left to <random>'s distributions, whose algorithms each
// standard library picks for itself: a seed must give the same game on every build (the desktop's
// libstdc++, the web build's libc++), so that a script or a bug report replays anywhere. They are
// the ones libstdc++ uses, so the desktop's seeded games did not change.
namespace {

// The 128-bit product of two 64-bit numbers, as its two halves.
struct Wide {
    std::uint64_t high, low;
};
Wide multiply(std::uint64_t a, std::uint64_t b) {
    const std::uint64_t aLow = a & 0xFFFFFFFFu, aHigh = a >> 32, bLow = b & 0xFFFFFFFFu, bHigh = b >> 32;
    const std::uint64_t ll = aLow * bLow, lh = aLow * bHigh, hl = aHigh * bLow, hh = aHigh * bHigh;
    const std::uint64_t mid = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32), (mid << 32) | (ll & 0xFFFFFFFFu)};
}

// A uniform integer in [0, range), range >= 1: the 64-bit draw scaled by a 128-bit product, with
// the few biased low products drawn again (Lemire's method).
std::uint64_t below(std::mt19937_64& gen, std::uint64_t range) {
    Wide product = multiply(gen(), range);
    if (product.low < range) {
        const std::uint64_t threshold = (0 - range) % range;
        while (product.low < threshold) product = multiply(gen(), range);
    }
    return product.high;
}

// A float in [0, 1): one 64-bit draw over 2^64, kept under 1.
float canonical(std::mt19937_64& gen) {
    const float r = static_cast<float>(gen()) / 18446744073709551616.0f;
    return r >= 1.0f ? std::nextafter(1.0f, 0.0f) : r;
}

}  // namespace

float Random::range(float min, float max) {
    if (!(min < max)) return min;
    // Draw on a grid of 2^24 + 1 points so that both ends can come out exactly.
    constexpr std::uint32_t kSteps = 1u << 24;
    const auto k = below(gen_, std::uint64_t{kSteps} + 1);
    const double t = static_cast<double>(k) / kSteps;
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

std::int32_t Random::rangeInt(std::int32_t min, std::int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    return static_cast<std::int32_t>(min + static_cast<std::int64_t>(below(gen_, span)));
}

glm::vec3 Random::insideUnitSphere() {
    for (;;) {
        glm::vec3 p;
        for (int i = 0; i < 3; ++i) p[i] = canonical(gen_) * 2.0f - 1.0f;
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace zibu::rt
