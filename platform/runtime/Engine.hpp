#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/runtime/Scene.hpp"
#include "platform/services/Log.hpp"
#include "platform/services/Random.hpp"
#include "platform/services/SettingsStore.hpp"
#include "platform/time/Clock.hpp"

namespace zibu::rt {

struct EngineConfig {
    std::filesystem::path dataFolder;     // already resolved
    std::filesystem::path contentFolder;  // already resolved
    std::uint64_t seed = 0x5A1B0u;
    int screenWidth = 1280;
    int screenHeight = 720;
};

// A background scene load: done once the new scene has replaced the old one.
struct LoadOperation {
    std::string sceneName;
    bool isDone = false;
    bool failed = false;  // the scene is unknown or could not be built
};

using SceneBuilder = std::function<void(Scene&)>;

// Where subsystems (input, physics, interface, audio) plug into a frame, in this order.
enum class FramePhase {
    Input,        // at the start of the frame, before the start hooks
    FixedStep,    // once per fixed step, after the physics-step hooks (the physics world steps here)
    Pointer,      // after the fixed steps, before the every-frame hooks
    LateFrame,    // after routines and scheduled calls, before destruction and scene changes
    SceneChanged  // right after a new scene became active
};

// Base of the runtime's subsystems that the engine owns (one per type).
class Subsystem {
  public:
    virtual ~Subsystem() = default;
};

// The runtime the game lives in: the clock, the scenes and their lifecycle, the services.
class Engine {
  public:
    Engine(EngineConfig config, Log& log);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() { return log_; }
    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    SettingsStore& settings() { return settings_; }
    const std::filesystem::path& dataFolder() const { return config_.dataFolder; }
    const std::filesystem::path& contentFolder() const { return config_.contentFolder; }
    int screenWidth() const { return config_.screenWidth; }
    int screenHeight() const { return config_.screenHeight; }
    // The window's drawable changed size: layout and projections follow from the next frame.
    void setScreenSize(int width, int height) {
        if (width > 0 && height > 0) {
            config_.screenWidth = width;
            config_.screenHeight = height;
        }
    }

    // App facilities the persistent controller sets.
    void setTargetFrameRate(int fps) { clock_.targetFrameRate = fps; }
    int targetFrameRate() const { return clock_.targetFrameRate; }
    void setScreenSleepAllowed(bool allowed) { screenSleepAllowed_ = allowed; }
    bool screenSleepAllowed() const { return screenSleepAllowed_; }

    // Scene registry and changes.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool hasScene(const std::string& name) const { return builders_.count(name) != 0; }
    // Replaces the active scene at the end of this frame. False (and a log line) for an unknown name.
    bool loadScene(const std::string& name);
    // Builds the scene now and replaces the active one with it in a following frame.
    std::shared_ptr<LoadOperation> loadSceneAsync(const std::string& name);
    // Loads the first scene before the first frame.
    bool loadInitialScene(const std::string& name);
    Scene* activeScene() const { return active_.get(); }
    // How many scenes have become active so far: tells a new scene from one that took an old one's
    // address.
    std::uint64_t sceneChanges() const { return sceneChanges_; }
    Scene& persistentScene() { return *persistent_; }
    void dontDestroyOnLoad(SceneObject& obj);

    // One frame of the given real duration, in the runtime's frame order.
    void frame(double realDt);
    // Subsystems hook into the frame here; hooks run in the order they were added.
    void onPhase(FramePhase phase, std::function<void()> hook);
    // Runs fn on the main thread between frames, at the start of the next one, in the order posted.
    // Safe to call from any thread: how work done off the main thread comes back to the game.
    void post(std::function<void()> fn);

    // The engine's one subsystem of type T, made on first use with T(Engine&).
    template <class T>
    T& subsystem() {
        static_assert(std::is_base_of_v<Subsystem, T>);
        for (auto& [type, ptr] : subsystems_)
            if (type == &typeid(T)) return static_cast<T&>(*ptr);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        subsystems_.emplace_back(&typeid(T), std::move(made));
        return ref;
    }
    template <class T>
    T* findSubsystem() const {
        for (auto& [type, ptr] : subsystems_)
            if (type == &typeid(T)) return static_cast<T*>(ptr.get());
        return nullptr;
    }

    // The exception boundary: runs fn, and logs a throw with the component and hook.
    template <class F>
    void guard(const Component& c, const char* hook, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            reportException(c, hook, e.what());
        } catch (...) {
            reportException(c, hook, "unknown exception");
        }
    }
    void reportException(const Component& c, const std::string& hook, const std::string& what);

  private:
    std::unique_ptr<Scene> build(const std::string& name);
    void applySceneChange();
    void swapIn(std::unique_ptr<Scene> next);

    EngineConfig config_;
    Log& log_;
    Clock clock_;
    Random random_;
    SettingsStore settings_;
    bool screenSleepAllowed_ = true;
    std::map<std::string, SceneBuilder> builders_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::uint64_t sceneChanges_ = 0;
    std::optional<std::string> pendingLoad_;
    std::shared_ptr<LoadOperation> asyncOp_;
    std::unique_ptr<Scene> asyncScene_;
    std::int64_t asyncReadyFrame_ = 0;
    void runPhase(FramePhase phase);
    void runPosted();
    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::pair<FramePhase, std::function<void()>>> hooks_;
    std::vector<std::pair<const std::type_info*, std::unique_ptr<Subsystem>>> subsystems_;
};

}  // namespace zibu::rt
