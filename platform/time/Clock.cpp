/*
 * Turns the real length of a frame into capped, scaled game time and whole physics steps, carrying
 * the remainder over.
 */
#include "platform/time/Clock.hpp"

#include <algorithm>

namespace zibu::rt {

int Clock::advance(double realDt) {
    realDt = std::max(0.0, realDt);
    unscaledDeltaTime = realDt;
    realtime += realDt;
    const double scale = std::max(0.0, timeScale);
    deltaTime = std::min(realDt, maximumDeltaTime) * scale;
    time += deltaTime;
    ++frameCount;
    fixedAccumulator += deltaTime;
    int steps = 0;
    while (fixedDeltaTime > 0 && fixedAccumulator + kTimeEpsilon >= fixedDeltaTime) {
        fixedAccumulator -= fixedDeltaTime;
        ++steps;
    }
    // The tolerance can admit a step slightly early, which leaves a tiny negative remainder.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    return steps;
}

}  // namespace zibu::rt
