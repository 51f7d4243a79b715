#include "platform/services/Random.hpp"

#include <glm/geometric.hpp>

namespace zibu::rt {

float Random::range(float min, float max) {
    if (!(min < max)) return min;
    // Draw on a grid of 2^24 + 1 points so that both ends can come out exactly.
    constexpr std::uint32_t kSteps = 1u << 24;
    const auto k = std::uniform_int_distribution<std::uint32_t>(0, kSteps)(gen_);
    const double t = static_cast<double>(k) / kSteps;
    return static_cast<float>(min + (static_cast<double>(max) - min) * t);
}

std::int32_t Random::rangeInt(std::int32_t min, std::int32_t maxExclusive) {
    if (maxExclusive <= min) return min;
    return std::uniform_int_distribution<std::int32_t>(min, maxExclusive - 1)(gen_);
}

glm::vec3 Random::insideUnitSphere() {
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    for (;;) {
        glm::vec3 p{d(gen_), d(gen_), d(gen_)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

}  // namespace zibu::rt
