#pragma once
#include <cstdint>

namespace zibu::rt {

// Game time is scaled by timeScale (0 stops it); real time never is.
struct Clock {
    double timeScale = 1.0;
    double deltaTime = 0.0;               // game seconds of the current frame
    double unscaledDeltaTime = 0.0;       // real seconds of the current frame
    double time = 0.0;                    // game seconds since start
    double realtime = 0.0;                // real seconds since start
    double fixedDeltaTime = 0.02;         // game seconds per physics step
    double maximumDeltaTime = 1.0 / 3.0;  // a long hitch is cut so physics does not spiral
    double fixedAccumulator = 0.0;
    std::int64_t frameCount = 0;
    int targetFrameRate = -1;

    // Starts a new frame that lasted realDt seconds. Returns how many physics steps fall in it.
    int advance(double realDt);
};

// Times are compared with a small tolerance so that waits of whole frames at a fixed frame time
// end in the frame they were meant to, whatever the rounding of the running sums.
inline constexpr double kTimeEpsilon = 1e-7;

}  // namespace zibu::rt
