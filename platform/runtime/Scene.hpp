#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/SceneObject.hpp"
#include "platform/time/RoutineRunner.hpp"
#include "platform/time/Scheduler.hpp"

namespace zibu::rt {

class Engine;

// One loaded scene: its objects, and the routines and scheduled calls of its components.
class Scene {
  public:
    Scene(Engine& engine, std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine& engine() const { return *engine_; }

    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // A copy of a template object with all its children and components, made active or not as the
    // template is; creation hooks run at once if it is active.
    SceneObject& instantiate(const SceneObject& templ, SceneObject* parent = nullptr);
    // Marks an object for destruction at the end of the frame.
    void destroy(SceneObject& obj);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    // First object of that name, depth-first over the whole scene, active or not.
    SceneObject* find(const std::string& name) const;
    // Active objects with that tag.
    std::vector<SceneObject*> findWithTag(const std::string& tag) const;
    SceneObject* findFirstWithTag(const std::string& tag) const;

    // The first component of a type on an active object, in scene order (then the survivors).
    template <class T>
    T* findFirst() const {
        T* found = nullptr;
        forEachObject([&](SceneObject& o) {
            if (found || !o.activeInHierarchy()) return;
            found = o.getComponent<T>();
        });
        if (!found && next_) found = next_->findFirst<T>();
        return found;
    }
    // Every object depth-first, in scene order.
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    RoutineRunner& routines() { return routines_; }
    Scheduler& scheduler() { return scheduler_; }

    // Lifecycle, driven by the engine.
    void activateAll();  // creation + enable of every active object, after the builder ran
    void runStarts();    // start hooks queued since the last call
    void runUpdates();
    void runFixedUpdates();
    void tickRoutinesAndCalls();
    void flushDestroyed();
    void teardown();  // disable + destroy hooks of everything, end of scene

    // Changes whenever objects or components are added, destroyed or moved between scenes, or a tag
    // changes: what keeps pointers found by a search can tell when they may have gone.
    std::uint64_t structureVersion() const { return structureVersion_; }

    // Survivors: the engine's persistent scene is searched after this one.
    void setFallback(Scene* next) { next_ = next; }
    // Moves a root object (with its subtree) into another scene, keeping it alive.
    void moveRootTo(SceneObject& obj, Scene& other);

  private:
    friend class SceneObject;
    friend class Component;
    void queueStart(Component& c);
    // Every started, active and enabled component whose class has that hook, in scene order.
    template <class F>
    void forEachComponent(unsigned hook, F&& fn);
    class Copy;
    std::unique_ptr<SceneObject> cloneObject(const SceneObject& templ, SceneObject* parent, Copy& copy);

    Engine* engine_;
    std::string name_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    // Every component in scene order, rebuilt after the objects or their components change.
    const std::vector<Component*>& allComponents(unsigned hook = 0);
    void collectComponents(const SceneObject& o);  // appends o's subtree to the lists, depth-first
    void structureChanged() {
        componentsDirty_ = true;
        ++structureVersion_;
        liveChanged();
    }
    // A component was started, enabled or disabled, or an object switched on, off or destroyed.
    void liveChanged() { ++liveVersion_; }
    // Where in the hook's list the components that would run now are, rebuilt when any changed:
    // most of the lists belong to pooled objects that are off.
    const std::vector<std::uint32_t>& live(unsigned hook, const std::vector<Component*>& comps);
    std::uint64_t structureVersion_ = 0;
    // Objects by tag in scene order, whatever their state, rebuilt in one walk when the structure
    // changed: tag searches run every frame in some games and must not walk the whole scene.
    const std::vector<SceneObject*>& tagged(const std::string& tag) const;
    mutable std::unordered_map<std::string, std::vector<SceneObject*>> tagIndex_;
    mutable std::uint64_t tagIndexVersion_ = ~std::uint64_t{0};
    std::vector<Component*> components_;
    std::vector<Component*> updaters_, fixedUpdaters_;  // those with an update / fixedUpdate hook
    std::uint64_t liveVersion_ = 0;
    std::vector<std::uint32_t> liveUpdaters_, liveFixedUpdaters_;
    std::uint64_t liveUpdatersAt_ = ~std::uint64_t{0}, liveFixedUpdatersAt_ = ~std::uint64_t{0};
    bool componentsDirty_ = true;
    bool inPass_ = false;  // a component pass is walking components_
    std::vector<Component*> pendingStarts_;
    std::vector<SceneObject*> pendingDestroy_;
    RoutineRunner routines_;
    Scheduler scheduler_;
    Scene* next_ = nullptr;
    bool activated_ = false;
    bool tornDown_ = false;
};

}  // namespace zibu::rt
