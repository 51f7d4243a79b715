#pragma once
#include <cstdint>
#include <glm/vec3.hpp>
#include <random>

namespace zibu::rt {

// The one random generator of the game; tests and scripts fix the seed.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0x5A1B0u) : gen_(seed) {}
    void seed(std::uint64_t s) { gen_.seed(s); }

    // Uniform in [min, max], both ends included.
    float range(float min, float max);
    // Uniform in [0, 1], both ends included.
    float value() { return range(0.0f, 1.0f); }
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    std::int32_t rangeInt(std::int32_t min, std::int32_t maxExclusive);
    glm::vec3 insideUnitSphere();

  private:
    std::mt19937_64 gen_;
};

}  // namespace zibu::rt
