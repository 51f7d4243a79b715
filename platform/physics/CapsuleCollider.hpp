#pragma once
#include "platform/physics/Collider.hpp"

namespace zibu::rt {

enum class Axis { X = 0, Y = 1, Z = 2 };

struct CapsuleColliderDef {
    glm::vec3 center{0.0f};    // in the object's local space
    float radius = 0.5f;       // > 0
    float height = 2.0f;       // from end to end, caps included; below 2 * radius it is a sphere
    Axis direction = Axis::Y;  // the local axis it lies along
};

// The height scales with the object's world scale along the capsule's axis, the radius with the
// largest of the two other axes.
class CapsuleCollider : public ColliderOf<CapsuleCollider> {
  public:
    ZIBU_COMPONENT(CapsuleCollider)
    explicit CapsuleCollider(const CapsuleColliderDef& def = {});  // throws std::invalid_argument

    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis direction() const { return direction_; }
    void setDimensions(float radius, float height);

  protected:
    ShapeKey shapeKey(const glm::vec3& worldScale) const override;
    std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) const override;

  private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    Axis direction_ = Axis::Y;
};

}  // namespace zibu::rt
