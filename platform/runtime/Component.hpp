#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/time/Routine.hpp"

namespace zibu::rt {

class Engine;
class Scene;
class SceneObject;
class Component;
struct Collider;
struct PointerEvent;

// Where a template's objects and components went in one copy of it. A link inside the template
// (to one of its own objects or components) maps to the copy's; a link to anything outside it, or a
// null one, stays as it is.
class CopyMap {
  public:
    virtual ~CopyMap() = default;
    virtual SceneObject* object(const SceneObject* original) const = 0;
    virtual Component* component(const Component* original) const = 0;

    SceneObject* operator()(SceneObject* p) const { return object(p); }
    template <class T>
    requires std::is_base_of_v<Component, T> T* operator()(T* p) const {
        return static_cast<T*>(component(p));
    }
    // Every link of a field in place: `m.relink(asteroide); m.relink(partes);`.
    template <class T>
    void relink(T*& p) const {
        p = (*this)(p);
    }
    template <class T>
    void relink(std::vector<T*>& ps) const {
        for (auto& p : ps) relink(p);
    }
};

// Base of every game component. The hooks have empty defaults; the runtime calls them in this
// order: creation (once, when the object is first active), enable, start (once, before its first
// frame), then every frame / every physics step, and disable when the object or component goes off.
class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = default;
    Component& operator=(const Component&) = delete;

    // Hooks.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onDestroy() {}
    virtual void onTriggerEnter(Collider&) {}
    virtual void onCollisionEnter(Collider&) {}
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}

    // Which per-frame hooks its class overrides, so that passes skip the rest; a class made
    // without ComponentOf says all of them.
    static constexpr unsigned kUpdateHook = 1u, kFixedUpdateHook = 2u;
    virtual unsigned frameHooks() const { return kUpdateHook | kFixedUpdateHook; }

    // A copy for template instantiation; see ComponentOf below.
    virtual std::unique_ptr<Component> clone() const = 0;
    // Called on each component of a fresh copy of a template, after the whole copy exists and before
    // any of its hooks run: a component that links objects or components of its own template points
    // its copy at the copy's (`m.relink(field)` for each such field).
    virtual void relinkCopy(const CopyMap&) {}
    // The class name, for logs and the dump.
    virtual const char* typeName() const = 0;
    // Extra state for the automation dump (texts of labels, fill of images...).
    virtual void describe(nlohmann::json&) const {}

    SceneObject& gameObject() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // Timed routines, owned by this component and ended with its object's deactivation or its scene.
    void startRoutine(const std::string& name, Routine routine);
    void stopRoutine(const std::string& name);
    void stopAllRoutines();
    bool isRoutineRunning(const std::string& name) const;

    // Scheduled calls in game time, by name.
    void invoke(const std::string& name, double delay, std::function<void()> fn);
    void invokeRepeating(const std::string& name, double delay, double period, std::function<void()> fn);
    void cancelInvoke(const std::string& name);
    bool isInvoking(const std::string& name) const;

  private:
    friend class SceneObject;
    friend class Scene;
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
};

// The per-frame hooks a component class overrides somewhere below Component.
template <class Derived>
constexpr unsigned frameHooksOf() {
    unsigned hooks = 0;
    if constexpr (!std::is_same_v<decltype(&Derived::update), void (Component::*)()>)
        hooks |= Component::kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&Derived::fixedUpdate), void (Component::*)()>)
        hooks |= Component::kFixedUpdateHook;
    return hooks;
}

// Gives a component its copy and its name: `class Foo : public rt::ComponentOf<Foo> { ... }`.
template <class Derived>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned frameHooks() const override { return frameHooksOf<Derived>(); }
};

}  // namespace zibu::rt

// Declares the class name used in logs and the dump; put it in the public section of a component.
#define ZIBU_COMPONENT(Name)                \
    const char* typeName() const override { \
        return #Name;                       \
    }
