/*
 * Keeps one node of the scene tree: whether it is on, its components' hooks and its placement. A
 * change of active_ or parent first refreshes the activeInHierarchy_ flags of the subtree, then
 * runs activate or deactivate if the scene is live. World matrices are computed when asked for and
 * cached, and a version number compared between parent and child tells whether a cache still
 * holds.
 */
#include "platform/runtime/SceneObject.hpp"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>

#include "platform/runtime/Engine.hpp"
#include "platform/runtime/Scene.hpp"

namespace zibu::rt {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)) {}
SceneObject::~SceneObject() = default;

// Goes top-down, because a child reads the flag its parent has just been given. The live version
// moves only on a real change, so an idle refresh costs the update passes nothing.
void SceneObject::refreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    if (now != activeInHierarchy_) scene_->liveChanged();
    activeInHierarchy_ = now;
    for (auto& ch : children_) ch->refreshActiveInHierarchy();
}

void SceneObject::setActive(bool on) {
    if (active_ == on) return;
    const bool was = activeInHierarchy();
    active_ = on;
    refreshActiveInHierarchy();
    const bool now = activeInHierarchy();
    if (!scene_->activated_ || destroyed_) return;  // hooks run once the scene is live
    if (!was && now)
        activate();
    else if (was && !now)
        deactivate();
}

// Own components first, then children. awake comes once in a component's life, even to a disabled
// one; onEnable needs enabled_, and start is only queued for runStarts.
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
    // Children first, the reverse of activate. active_ is tested because setActive has already
    // cleared activeInHierarchy_ below this object.
    for (auto& ch : children_)
        if (ch->active_) ch->deactivate();
    for (auto& cp : components_) {
        Component& c = *cp;
        if (c.awoken_ && c.enabled_) eng.guard(c, "onDisable", [&] { c.onDisable(); });
        // Stops routines even for a disabled component; scheduled calls are not cancelled here.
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

// For arm/hand/tip the head is arm, and hand/tip is passed on to that child. Only the first child
// named arm is tried: if it lacks the rest, the result is null.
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

namespace {
// Versions are unique across all objects, so a parent swapped for another never looks unchanged.
std::atomic<std::uint64_t> gNextWorldVersion{1};
}  // namespace

namespace {
// The placement a cache was computed from, compared by its bits: the same bits give the same world
// placement, and it costs a few wide compares instead of ten float ones.
static_assert(sizeof(Transform) == 10 * sizeof(float), "Transform has no padding");
bool sameBits(const Transform& a, const Transform& b) {
    return std::memcmp(&a, &b, sizeof(Transform)) == 0;
}

// The current still moment; 0 when transforms may be written.
thread_local std::uint64_t tStill = 0;
thread_local std::uint64_t tLastStill = 0;
}  // namespace

// Only the outermost guard opens and closes the moment: it takes, say, number 5, a nested one sees
// 5 and does nothing, and the next outermost gets 6, so a checkedIn_ of 5 no longer matches.
StillPlacements::StillPlacements() : outer_(tStill == 0) {
    if (outer_) tStill = ++tLastStill;
}
StillPlacements::~StillPlacements() {
    if (outer_) tStill = 0;
}

void SceneObject::refreshWorld() const {
    // Within a still moment an object is checked once; a transform written after that check would
    // go unnoticed until the moment ends.
    if (tStill != 0 && checkedIn_ == tStill) return;
    checkedIn_ = tStill;
    std::uint64_t parentVersion = 0;
    if (parent_) {
        parent_->refreshWorld();
        parentVersion = parent_->worldVersion_;
    }
    // Version 0 means never computed. When a grandparent moves, the parent recomputes and takes a
    // new version, which fails this test for the child although its own transform_ is the same.
    if (worldVersion_ != 0 && cachedParent_ == parent_ && cachedParentVersion_ == parentVersion &&
        sameBits(cachedLocal_, transform_))
        return;
    const glm::mat4 local = transform_.matrix();
    worldMatrix_ = parent_ ? parent_->worldMatrix_ * local : local;
    worldRotation_ = parent_ ? parent_->worldRotation_ * transform_.rotation : transform_.rotation;
    cachedLocal_ = transform_;
    cachedParent_ = parent_;
    cachedParentVersion_ = parentVersion;
    worldVersion_ = gNextWorldVersion.fetch_add(1, std::memory_order_relaxed);
}

const glm::mat4& SceneObject::worldInverse() const {
    refreshWorld();
    if (inverseVersion_ != worldVersion_) {
        worldInverse_ = glm::inverse(worldMatrix_);
        inverseVersion_ = worldVersion_;
    }
    return worldInverse_;
}

// With w at 1 the parent's translation counts: under an unrotated parent at x 10 with scale 2, a
// world x of 14 becomes a local x of 2. Rotation and scale are left alone.
void SceneObject::setWorldPosition(const glm::vec3& p) {
    if (!parent_) {
        transform_.position = p;
        return;
    }
    // Pooled things moved every frame under a parent that stands still: its inverse is kept.
    transform_.position = glm::vec3(parent_->worldInverse() * glm::vec4(p, 1.0f));
}

// Returns true if the parent is already the right one, false with nothing changed if refused; null
// makes the object a root.
bool SceneObject::setParent(SceneObject* parent, bool worldPositionStays) {
    if (parent == parent_) return true;
    for (const SceneObject* p = parent; p; p = p->parent_) {
        if (p == this) {
            scene_->engine().log().error("'" + name_ + "' cannot become a child of itself or of '" +
                                         parent->name_ + "', which is under it");
            return false;
        }
    }
    if (parent && parent->scene_ != scene_) {
        scene_->engine().log().error("'" + name_ + "' cannot become a child of '" + parent->name_ +
                                     "' of another scene");
        return false;
    }
    // Copied now, as the same calls would measure from the new parent once the tree has changed.
    const glm::mat4 world = worldMatrix();
    const glm::quat worldRot = worldRotation();
    const bool was = activeInHierarchy();

    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    if (it == from.end()) return false;
    // Held here across the erase, which would otherwise delete this object.
    std::unique_ptr<SceneObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(std::move(self));
    scene_->structureChanged();
    refreshActiveInHierarchy();

    if (worldPositionStays) {
        const glm::mat4 parentWorld = parent ? parent->worldMatrix() : glm::mat4(1.0f);
        const glm::mat4 local = glm::inverse(parentWorld) * world;
        transform_.position = glm::vec3(local[3]);
        transform_.rotation =
            parent ? glm::normalize(glm::inverse(parent->worldRotation()) * worldRot) : worldRot;
        // Scale per axis: exact for the uniform or aligned scales the game uses.
        const glm::vec3 ws{glm::length(glm::vec3(world[0])), glm::length(glm::vec3(world[1])),
                           glm::length(glm::vec3(world[2]))};
        const glm::vec3 ps{glm::length(glm::vec3(parentWorld[0])), glm::length(glm::vec3(parentWorld[1])),
                           glm::length(glm::vec3(parentWorld[2]))};
        // Column lengths are the scales: a world scale of 6 under a parent of 2 gives 3. The floor
        // of 1e-12 keeps a parent scale of 0 from dividing by zero.
        transform_.scale = ws / glm::max(ps, glm::vec3(1e-12f));
    }

    // Hooks come last, so they see the new parent and placement.
    const bool now = activeInHierarchy();
    if (scene_->activated_ && !destroyed_) {
        if (!was && now)
            activate();
        else if (was && !now)
            deactivate();
    }
    return true;
}

void SceneObject::setSceneRecursive(Scene& s) {
    scene_ = &s;
    for (auto& ch : children_) ch->setSceneRecursive(s);
}

// Raises only structureVersion_, enough to rebuild the tag index; the component lists do not
// depend on tags and stay valid.
void SceneObject::setTag(std::string t) {
    tag_ = std::move(t);
    // Searches by tag (the main camera's) may have found something else before.
    ++scene_->structureVersion_;
}

}  // namespace zibu::rt
