#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/runtime/Transform.hpp"

namespace zibu::rt {

class Scene;

// A named object of a scene: placement, tag, active flag, children and components.
// While one of these lives, nothing writes a transform (the physics world reads every collider's
// placement in a row): an object checked once stays checked, and its ancestors are not walked again.
class StillPlacements {
  public:
    StillPlacements();
    ~StillPlacements();
    StillPlacements(const StillPlacements&) = delete;
    StillPlacements& operator=(const StillPlacements&) = delete;

  private:
    bool outer_;
};

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t);

    bool activeSelf() const { return active_; }
    // Kept up to date by every change of an active flag or a parent, so that it costs no walk.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    // Inline: the physics world reads them for every collider of every step.
    glm::mat4 worldMatrix() const {
        refreshWorld();
        return worldMatrix_;
    }
    glm::vec3 worldPosition() const {
        refreshWorld();
        return glm::vec3(worldMatrix_[3]);
    }
    glm::quat worldRotation() const {
        refreshWorld();
        return worldRotation_;
    }
    // Changes whenever the world placement does (this object's or an ancestor's transform, or its
    // parent): what follows the object can skip the work while it stands still.
    std::uint64_t worldVersion() const {
        refreshWorld();
        return worldVersion_;
    }
    void setWorldPosition(const glm::vec3& p);

    SceneObject* parent() const { return parent_; }
    // Moves this object under another parent of its scene (null: a root), keeping its world
    // placement when worldPositionStays. Creation, enable and disable hooks follow the change of
    // active-in-hierarchy. False, with a log line, for itself, a descendant or another scene's object.
    bool setParent(SceneObject* parent, bool worldPositionStays = true);
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    // A child object made under this one.
    SceneObject& addChild(std::string name);
    // The direct child of that name, or a path "a/b/c" of children; null if none.
    SceneObject* child(const std::string& nameOrPath) const;
    // Depth-first search of the subtree (this object excluded).
    SceneObject* findDescendant(const std::string& name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Scene& scene() const { return *scene_; }
    bool destroyed() const { return destroyed_; }

  private:
    friend class Scene;
    void attach(std::unique_ptr<Component> c);
    void activate();    // runs creation/enable for this subtree as it becomes active in hierarchy
    void deactivate();  // runs disable and ends routines for this subtree
    void setSceneRecursive(Scene& s);

    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    // Sets the cached flag of this subtree from its parent's.
    void refreshActiveInHierarchy();
    Transform transform_;
    SceneObject* parent_ = nullptr;
    // The world placement as last computed, and what it was computed from. The transform is a plain
    // struct that anyone may write, so the cache is checked against it on every read.
    void refreshWorld() const;
    mutable glm::mat4 worldMatrix_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable Transform cachedLocal_;
    mutable const SceneObject* cachedParent_ = nullptr;
    mutable std::uint64_t cachedParentVersion_ = 0;
    mutable std::uint64_t worldVersion_ = 0;  // 0: never computed
    mutable std::uint64_t checkedIn_ = 0;     // the still moment in which it was last checked
    // The inverse of the world matrix, for children placed in world space, and the version it is of.
    const glm::mat4& worldInverse() const;
    mutable glm::mat4 worldInverse_{1.0f};
    mutable std::uint64_t inverseVersion_ = 0;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace zibu::rt
