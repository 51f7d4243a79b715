#pragma once
#include <array>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>

#include "platform/physics/PhysicsMaterial.hpp"
#include "platform/render/Ray.hpp"
#include "platform/runtime/Component.hpp"

class btCollisionObject;
class btCollisionShape;

namespace zibu::rt {

class Physics;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;  // from the ray's origin
};

// Rays longer than this are cut to it: Bullet places hits by a fraction of the ray's length, so
// the length bounds their precision.
inline constexpr float kMaxRayDistance = 10000.0f;

// Base of the collider components. Each owns one Bullet collision object whose user pointer is this
// Collider (the one runtime type behind every Bullet user pointer). It is in the physics world
// while the component is enabled and its object active.
//
// A solid collider on an object with an enabled, non-kinematic Rigidbody is that body's shape and
// moves with it (only the first solid collider of the object is). Every other collider is
// kinematic: it follows its object's world transform, scale included, synchronised before every
// query and physics step, and pushes the bodies it meets. A trigger never pushes anything; it
// reports what enters it.
struct Collider : public Component {
  public:
    ~Collider() override;

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c) {
        center_ = c;
        shapeChanged();
    }
    // Whether a query can hit it now: enabled, on an active object that is not being destroyed.
    bool hittable() const { return isActiveAndEnabled(); }

    bool isTrigger() const { return trigger_; }
    void setTrigger(bool on);

    // Its collision layer, 0..Physics::kLayers-1 (see Physics::ignoreLayerCollision); out of range
    // is refused with std::invalid_argument.
    int layer() const { return layer_; }
    void setLayer(int layer);

    // For a collider that code moves a little every step (a scroller's obstacles): the broadphase
    // reaches a few steps ahead along its motion and reworks its tree about once in those steps
    // instead of every step. Pairs then form early, so contacts that begin in one step may come in
    // another order among themselves; it is for colliders where that order does not matter.
    bool reachesAhead() const { return reachAhead_; }
    void setReachAhead(bool on) { reachAhead_ = on; }

    // The surface used in solid contacts; none means the default PhysicsMaterial.
    const std::optional<PhysicsMaterial>& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& m);  // checked; throws std::invalid_argument
    void removeMaterial();
    PhysicsMaterial surface() const { return material_.value_or(PhysicsMaterial{}); }

    // The enabled, non-kinematic body this collider is the shape of; null when it is kinematic.
    Rigidbody* attachedRigidbody() const { return body_; }

    // This collider alone against the ray, up to maxDistance. False if missed or not hittable.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    // The collider behind a Bullet object of ours.
    static Collider* from(const btCollisionObject* object);
    btCollisionObject* bulletObject() { return object_.get(); }
    bool inWorld() const { return world_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  protected:
    // The shape's dimensions once scaled by the object's world scale; a change rebuilds the shape.
    using ShapeKey = std::array<float, 4>;
    explicit Collider(const glm::vec3& center);
    Collider(const Collider& other);  // the copy gets its own Bullet object when first used
    virtual ShapeKey shapeKey(const glm::vec3& worldScale) const = 0;
    virtual std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) const = 0;
    // Gives a shape made by makeShape the dimensions of another key in place, where the shape allows
    // it (a growing object then keeps its shape and its pairs); false: a new shape is made.
    virtual bool resizeShape(btCollisionShape&, const ShapeKey&) const { return false; }
    // A size setter calls it, so the next sync looks at the shape again.
    void shapeChanged() { ++shapeStamp_; }

  private:
    friend class Physics;
    friend class Rigidbody;
    // Makes the shape (rebuilt when the object's scale changed it) and the Bullet object; true when
    // the shape was replaced.
    bool prepare();
    void applySurface();
    // Places the Bullet object where the scene object is now (kinematic colliders); one that has
    // not moved since the last call rests.
    void sync();
    void rest();
    // Counts as moved at the next sync (it came into the world, or its body let it go).
    void wake();
    // Where the Bullet object stands for a given world placement of the scene object.
    glm::vec3 originFor(const glm::vec3& objectPosition, const glm::quat& rotation) const;
    glm::vec3 scaledCenter() const;

    glm::vec3 center_{0.0f};
    bool trigger_ = false;
    int layer_ = 0;
    bool reachAhead_ = false;
    std::optional<PhysicsMaterial> material_;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // a btRigidBody, or a ghost object for a trigger
    ShapeKey key_{};
    // The squared world scale and the size stamp that the shape was last checked against.
    glm::vec3 squares_{-1.0f};
    std::uint64_t squaresStamp_ = 0;
    std::uint64_t syncedVersion_ = 0;  // the object's world version at the last sync
    std::uint64_t shapeStamp_ = 1;     // bumped by every size change
    std::uint64_t syncedShape_ = 0;    // the stamp at the last sync
    bool resting_ = false;
    std::uint64_t movedAtStep_ = 0;  // the physics world's step count when it last moved
    Physics* world_ = nullptr;       // set while in the physics world
    Rigidbody* body_ = nullptr;      // set while a dynamic body drives it
    // In the physics world but kept out of Bullet's, because nothing there is on a layer that meets
    // its own (see Physics::settleDormant).
    bool dormant_ = false;
    // The broadphase id taken for it when it came in dormant: woken, it gets that id, so its pairs
    // put the two colliders in the order they came, as if it had been in Bullet's world all along.
    int proxyId_ = 0;
};

// Gives a collider its copy, like ComponentOf does for other components.
template <class Derived>
struct ColliderOf : public Collider {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    unsigned frameHooks() const override { return frameHooksOf<Derived>(); }

  protected:
    using Collider::Collider;
};

}  // namespace zibu::rt
