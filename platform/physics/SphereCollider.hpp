#pragma once
#include "platform/physics/Collider.hpp"

namespace zibu::rt {

struct SphereColliderDef {
    glm::vec3 center{0.0f};  // in the object's local space
    float radius = 0.5f;     // > 0
};

// A sphere stays a sphere: its radius grows with the largest axis of the object's world scale.
class SphereCollider : public ColliderOf<SphereCollider> {
  public:
    ZIBU_COMPONENT(SphereCollider)
    explicit SphereCollider(const SphereColliderDef& def = {});  // throws std::invalid_argument

    float radius() const { return radius_; }
    void setRadius(float radius);

  protected:
    ShapeKey shapeKey(const glm::vec3& worldScale) const override;
    std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) const override;
    bool resizeShape(btCollisionShape& shape, const ShapeKey& key) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace zibu::rt
