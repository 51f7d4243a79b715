#include "platform/runtime/SceneObject.hpp"

#include <glm/gtc/matrix_inverse.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu::rt {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    const bool was = activeInHierarchy();
    active_ = on;
    const bool now = activeInHierarchy();
    if (!scene_->activated_ || destroyed_) return;  // hooks run once the scene is live
    if (!was && now)
        activate();
    else if (was && !now)
        deactivate();
}

void SceneObject::activate() {
    Engine& eng = scene_->engine();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!activeInHierarchy()) return;  // a hook switched the object off again
        if (!c.awoken_) {
            c.awoken_ = true;
            eng.guard(c, "awake", [&] { c.awake(); });
        }
        if (c.enabled_ && activeInHierarchy()) {
            eng.guard(c, "onEnable", [&] { c.onEnable(); });
            scene_->queueStart(c);
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        SceneObject& ch = *children_[i];
        if (ch.active_ && !ch.destroyed_ && activeInHierarchy()) ch.activate();
    }
}

void SceneObject::deactivate() {
    Engine& eng = scene_->engine();
    for (auto& ch : children_)
        if (ch->active_) ch->deactivate();
    for (auto& cp : components_) {
        Component& c = *cp;
        if (c.awoken_ && c.enabled_) eng.guard(c, "onDisable", [&] { c.onDisable(); });
        scene_->routines().stopAll(&c);
    }
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    scene_->structureChanged();
    if (scene_->activated_ && !destroyed_ && activeInHierarchy()) {
        Engine& eng = scene_->engine();
        ref.awoken_ = true;
        eng.guard(ref, "awake", [&] { ref.awake(); });
        if (ref.enabled_ && activeInHierarchy()) {
            eng.guard(ref, "onEnable", [&] { ref.onEnable(); });
            scene_->queueStart(ref);
        }
    }
}

SceneObject& SceneObject::addChild(std::string name) {
    return scene_->createObject(std::move(name), this);
}

SceneObject* SceneObject::child(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    const std::string head = nameOrPath.substr(0, slash);
    for (auto& ch : children_) {
        if (ch->name_ == head) {
            if (slash == std::string::npos) return ch.get();
            return ch->child(nameOrPath.substr(slash + 1));
        }
    }
    return nullptr;
}

SceneObject* SceneObject::findDescendant(const std::string& name) const {
    for (auto& ch : children_) {
        if (ch->name_ == name) return ch.get();
        if (auto* f = ch->findDescendant(name)) return f;
    }
    return nullptr;
}

glm::mat4 SceneObject::worldMatrix() const {
    return parent_ ? parent_->worldMatrix() * transform_.matrix() : transform_.matrix();
}

glm::vec3 SceneObject::worldPosition() const {
    return glm::vec3(worldMatrix()[3]);
}

glm::quat SceneObject::worldRotation() const {
    return parent_ ? parent_->worldRotation() * transform_.rotation : transform_.rotation;
}

void SceneObject::setWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        transform_.position = p;
        return;
    }
    transform_.position = glm::vec3(glm::inverse(parent_->worldMatrix()) * glm::vec4(p, 1.0f));
}

void SceneObject::setSceneRecursive(Scene& s) {
    scene_ = &s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

}  // namespace zibu::rt
