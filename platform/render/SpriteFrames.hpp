#pragma once
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

namespace zibu::rt {

struct SpriteFramesDef {
    std::vector<std::string> frames;  // picture names, at least one
    float framesPerSecond = 0.0f;     // game-time playback, >= 0; 0: the game sets the frame
    bool loop = true;                 // else playback holds the last frame
};

// A picture that changes frame by frame. On an interface object it replaces its Image's sprite, on a
// mesh object its material's main picture.
class SpriteFrames : public ComponentOf<SpriteFrames> {
  public:
    ZIBU_COMPONENT(SpriteFrames)
    explicit SpriteFrames(const SpriteFramesDef& def = {{""}});  // throws std::invalid_argument

    const std::vector<std::string>& frames() const { return def_.frames; }
    int frame() const { return frame_; }
    void setFrame(int index);  // wrapped when looping, else held in range
    const std::string& current() const { return def_.frames[static_cast<std::size_t>(frame_)]; }
    float framesPerSecond() const { return def_.framesPerSecond; }

    void update() override;
    void describe(nlohmann::json& out) const override;

  private:
    int wrap(long long index) const;
    SpriteFramesDef def_;
    int frame_ = 0;
    double clock_ = 0.0;  // game seconds of playback
};

}  // namespace zibu::rt
