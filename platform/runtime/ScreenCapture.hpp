#pragma once
#include <filesystem>
#include <functional>
#include <string>

#include "platform/runtime/Engine.hpp"

namespace zibu::rt {

// Pictures of the screen, for the game's photo mode. The drawing backend fills in how; headless
// there is none and a capture reports why.
class ScreenCapture : public Subsystem {
  public:
    explicit ScreenCapture(Engine&) {}
    using Capturer = std::function<bool(const std::filesystem::path&, std::string& error)>;
    void setSceneCapturer(Capturer c) { scene_ = std::move(c); }
    bool available() const { return static_cast<bool>(scene_); }
    // A PNG of the 3D scene without the interface.
    bool captureScene(const std::filesystem::path& path, std::string& error) {
        if (!scene_) {
            error = "there is no window to take a picture of";
            return false;
        }
        return scene_(path, error);
    }

  private:
    Capturer scene_;
};

}  // namespace zibu::rt
