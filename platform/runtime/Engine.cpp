/*
 * Runs the frame loop over two scenes, a persistent one that lives as long as the engine and an
 * active one that can be replaced. Each frame takes in posted calls, advances the clock, runs the
 * scenes' passes with the subsystem hooks between them, and only then applies a requested scene
 * change. Load requests therefore just leave a name or a built scene behind, and swapIn does the
 * replacement once no pass is running.
 */
#include "platform/runtime/Engine.hpp"

#include "platform/services/Files.hpp"

namespace zibu::rt {

// The seed and data folder are read from config_, which is declared before random_ and settings_
// and so is initialised first; the parameter has been moved from by then.
Engine::Engine(EngineConfig config, Log& log)
    : config_(std::move(config)),
      log_(log),
      random_(config_.seed),
      settings_(config_.dataFolder / "settings.json", log) {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    persistent_->activateAll();
    // Saves cut short by a crash or a kill leave their temporaries behind.
    if (const auto n = removeLeftoverTemporaries(config_.dataFolder))
        log_.info("Archivos: " + std::to_string(n) + " temporales de guardados interrumpidos borrados");
}

Engine::~Engine() {
    // Both scenes are torn down before either is freed, and hooks are dropped before the
    // subsystems that their closures may refer to.
    if (active_) active_->teardown();
    persistent_->teardown();
    active_.reset();
    asyncScene_.reset();
    persistent_.reset();
    settings_.flushNow();
    hooks_.clear();
    // Subsystems go last, in reverse order of creation, after every component that used them.
    while (!subsystems_.empty()) subsystems_.pop_back();
}

void Engine::onPhase(FramePhase phase, std::function<void()> hook) {
    hooks_.emplace_back(phase, std::move(hook));
}

void Engine::runPhase(FramePhase phase) {
    for (std::size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].first == phase) hooks_[i].second();
}

void Engine::post(std::function<void()> fn) {
    std::lock_guard lock(postedMutex_);
    posted_.push_back(std::move(fn));
}

void Engine::runPosted() {
    std::vector<std::function<void()>> ready;
    {
        // The lock covers only the swap, so a running call can post another without deadlocking,
        // and other threads are not held up meanwhile.
        std::lock_guard lock(postedMutex_);
        ready.swap(posted_);
    }
    // A call posted by one of these waits for the next frame, so a chain never stalls a frame.
    for (auto& fn : ready) {
        try {
            fn();
        } catch (const std::exception& e) {
            log_.error(std::string("Exception in a call posted to the main thread: ") + e.what());
        } catch (...) {
            log_.error("Exception in a call posted to the main thread: unknown exception");
        }
    }
}

void Engine::registerScene(const std::string& name, SceneBuilder builder) {
    builders_[name] = std::move(builder);
}

std::unique_ptr<Scene> Engine::build(const std::string& name) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        log_.error("Scene '" + name + "' does not exist");
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(*this, name);
    try {
        it->second(*scene);
    } catch (const std::exception& e) {
        log_.error("Scene '" + name + "' could not be built: " + e.what());
        return nullptr;
    }
    return scene;
}

bool Engine::loadScene(const std::string& name) {
    // An unknown name leaves an earlier request of the same frame in place.
    if (!hasScene(name)) {
        log_.error("Scene '" + name + "' does not exist");
        return false;
    }
    pendingLoad_ = name;  // the last request of a frame wins
    return true;
}

std::shared_ptr<LoadOperation> Engine::loadSceneAsync(const std::string& name) {
    auto op = std::make_shared<LoadOperation>();
    op->sceneName = name;
    auto scene = build(name);
    if (!scene) {
        op->failed = true;
        return op;
    }
    if (asyncOp_) asyncOp_->failed = true;  // superseded
    asyncOp_ = op;
    asyncScene_ = std::move(scene);
    // A request made at frame count 10 is swapped in at the first end of frame where the count is
    // at least 11.
    asyncReadyFrame_ = clock_.frameCount + 1;
    return op;
}

bool Engine::loadInitialScene(const std::string& name) {
    auto scene = build(name);
    if (!scene) return false;
    // Swaps at once instead of at the end of a frame, so no scene pass may be running.
    swapIn(std::move(scene));
    return true;
}

void Engine::swapIn(std::unique_ptr<Scene> next) {
    // The old scene is torn down and freed before the new one activates, so their objects are
    // never live together.
    if (active_) {
        active_->teardown();
        active_.reset();
    }
    active_ = std::move(next);
    ++sceneChanges_;
    active_->setFallback(persistent_.get());
    active_->activateAll();
    runPhase(FramePhase::SceneChanged);
}

void Engine::dontDestroyOnLoad(SceneObject& obj) {
    Scene& from = obj.scene();
    if (&from == persistent_.get()) return;
    from.moveRootTo(obj, *persistent_);
}

void Engine::applySceneChange() {
    if (pendingLoad_) {
        const std::string name = *pendingLoad_;
        // Cleared before building, so a load requested by the builder or by the swap's hooks stays
        // pending for the next frame.
        pendingLoad_.reset();
        if (auto scene = build(name)) {
            // A direct load beats a waiting background one, but only once its own scene is built;
            // if that fails, the background load stays and is looked at again next frame.
            if (asyncOp_) {
                asyncOp_->failed = true;
                asyncOp_.reset();
                asyncScene_.reset();
            }
            swapIn(std::move(scene));
        }
        return;
    }
    if (asyncOp_ && clock_.frameCount >= asyncReadyFrame_) {
        // The operation and its scene are taken out of the members first, so a hook that starts
        // another background load during the swap does not have it overwritten.
        auto op = std::move(asyncOp_);
        asyncOp_.reset();
        swapIn(std::move(asyncScene_));
        op->isDone = true;
    }
}

void Engine::frame(double realDt) {
    runPosted();
    const int steps = clock_.advance(realDt);
    runPhase(FramePhase::Input);
    persistent_->runStarts();
    if (active_) active_->runStarts();
    // With 0 steps the physics passes and FixedStep hooks are skipped for this frame; with 3 the
    // whole sequence runs three times.
    for (int i = 0; i < steps; ++i) {
        persistent_->runFixedUpdates();
        if (active_) active_->runFixedUpdates();
        runPhase(FramePhase::FixedStep);
    }
    runPhase(FramePhase::Pointer);
    if (active_) active_->runUpdates();
    persistent_->runUpdates();
    if (active_) active_->tickRoutinesAndCalls();
    persistent_->tickRoutinesAndCalls();
    runPhase(FramePhase::LateFrame);
    if (active_) active_->flushDestroyed();
    persistent_->flushDestroyed();
    applySceneChange();
    settings_.flush();
}

void Engine::reportException(const Component& c, const std::string& hook, const std::string& what) {
    log_.error(std::string("Exception in ") + c.typeName() + "." + hook + " on '" + c.gameObject().name() +
               "': " + what);
}

}  // namespace zibu::rt
