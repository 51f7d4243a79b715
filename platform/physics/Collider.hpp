#pragma once
#include <array>
#include <glm/vec3.hpp>
#include <limits>
#include <memory>

#include "platform/render/Ray.hpp"
#include "platform/runtime/Component.hpp"

class btCollisionObject;
class btCollisionShape;

namespace zibu::rt {

class Physics;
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
// while the component is enabled and its object active, and follows the object's world transform,
// scale included, synchronised before every query and physics step.
struct Collider : public Component {
  public:
    ~Collider() override;

    glm::vec3 center() const { return center_; }
    void setCenter(const glm::vec3& c) { center_ = c; }
    // Whether a query can hit it now: enabled, on an active object that is not being destroyed.
    bool hittable() const { return isActiveAndEnabled(); }

    // This collider alone against the ray, up to maxDistance. False if missed or not hittable.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);

    // The collider behind a Bullet object of ours.
    static Collider* from(const btCollisionObject* object);
    btCollisionObject* bulletObject() { return object_.get(); }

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

  private:
    friend class Physics;
    void sync();  // places the Bullet object where the scene object is now

    glm::vec3 center_{0.0f};
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
    ShapeKey key_{};
    Physics* world_ = nullptr;  // set while in the physics world
};

// Gives a collider its copy, like ComponentOf does for other components.
template <class Derived>
struct ColliderOf : public Collider {
  public:
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }

  protected:
    using Collider::Collider;
};

}  // namespace zibu::rt
