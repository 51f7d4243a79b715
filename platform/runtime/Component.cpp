/*
 * Forwards a component's requests through its object to the scene: timed routines and scheduled
 * calls go to that scene's services with the engine clock, and enable hooks run inside the
 * engine's guard. The component passes itself along with each name as the owner of the routine or
 * call.
 */
#include "platform/runtime/Component.hpp"

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

// Needs an attached component, since object_ starts out null; the routine and call methods below
// depend on this too.
Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && !object_->destroyed() && object_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (object_) object_->scene().liveChanged();
    // Until the component has awoken on an active object in an activated scene, only the flag
    // changes. It is stored before either hook runs, so a hook reading enabled() sees the new
    // value.
    if (!object_ || !object_->scene().activated_ || !object_->activeInHierarchy() || !awoken_) return;
    if (on) {
        engine().guard(*this, "onEnable", [&] { onEnable(); });
        scene().queueStart(*this);
    } else {
        engine().guard(*this, "onDisable", [&] { onDisable(); });
    }
}

void Component::startRoutine(const std::string& name, Routine routine) {
    // The routine is refused, not kept for later, so the caller must start it again after
    // activation. The enabled flag is not consulted.
    if (!object_->activeInHierarchy() || object_->destroyed()) {
        engine().log().warning(std::string("Routine '") + name + "' not started: '" + object_->name() +
                               "' is inactive");
        return;
    }
    scene().routines().start(this, name, std::move(routine), engine().clock());
}

void Component::stopRoutine(const std::string& name) {
    scene().routines().stop(this, name);
}
void Component::stopAllRoutines() {
    scene().routines().stopAll(this);
}
bool Component::isRoutineRunning(const std::string& name) const {
    return scene().routines().isRunning(this, name);
}

void Component::invoke(const std::string& name, double delay, std::function<void()> fn) {
    scene().scheduler().invoke(this, name, delay, std::move(fn), engine().clock());
}

void Component::invokeRepeating(const std::string& name, double delay, double period,
                                std::function<void()> fn) {
    scene().scheduler().invoke(this, name, delay, std::move(fn), engine().clock(), period);
}

void Component::cancelInvoke(const std::string& name) {
    scene().scheduler().cancel(this, name);
}
bool Component::isInvoking(const std::string& name) const {
    return scene().scheduler().isInvoking(this, name);
}

}  // namespace zibu::rt
