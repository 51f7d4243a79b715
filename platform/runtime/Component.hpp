#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/time/Routine.hpp"

namespace zibu::rt {

class Engine;
class Scene;
class SceneObject;
struct Collider;
struct PointerEvent;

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

    // A copy for template instantiation; see RT_COMPONENT below.
    virtual std::unique_ptr<Component> clone() const = 0;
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

// Gives a component its copy and its name: `class Foo : public rt::ComponentOf<Foo> { ... }`.
template <class Derived>
class ComponentOf : public Component {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace zibu::rt

// Declares the class name used in logs and the dump; put it in the public section of a component.
#define ZIBU_COMPONENT(Name)                \
    const char* typeName() const override { \
        return #Name;                       \
    }
