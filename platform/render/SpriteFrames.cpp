/*
 * Turns a playback clock in game seconds into an index into a list of picture names. update
 * advances the clock and derives the frame from it, while setFrame moves the clock to match the
 * frame. Both pass their index through wrap, which keeps it valid for current().
 */
#include "platform/render/SpriteFrames.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

SpriteFrames::SpriteFrames(const SpriteFramesDef& def) : def_(def) {
    if (def_.frames.empty()) throw std::invalid_argument("SpriteFrames needs at least one frame");
    if (!(def_.framesPerSecond >= 0.0f) || !std::isfinite(def_.framesPerSecond))
        throw std::invalid_argument("SpriteFrames frames per second must be >= 0");
}

int SpriteFrames::wrap(long long index) const {
    const auto n = static_cast<long long>(def_.frames.size());
    // The second modulo handles negatives: looping over 4 frames, -1 gives (-1 + 4) % 4 = 3.
    return static_cast<int>(def_.loop ? ((index % n) + n) % n : std::clamp(index, 0LL, n - 1));
}

void SpriteFrames::setFrame(int index) {
    frame_ = wrap(index);
    // Playback goes on from the frame set.
    if (def_.framesPerSecond > 0.0f) clock_ = frame_ / static_cast<double>(def_.framesPerSecond);
}

void SpriteFrames::update() {
    if (def_.framesPerSecond <= 0.0f) return;
    clock_ += engine().clock().deltaTime;
    frame_ = wrap(static_cast<long long>(std::floor(clock_ * def_.framesPerSecond)));
}

void SpriteFrames::describe(nlohmann::json& out) const {
    out["frame"] = frame_;
    out["picture"] = current();
}

}  // namespace zibu::rt
