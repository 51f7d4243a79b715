#pragma once
#include "platform/physics/Collider.hpp"

namespace zibu::rt {

struct BoxColliderDef {
    glm::vec3 center{0.0f};  // in the object's local space
    glm::vec3 size{1.0f};    // full edge lengths, each > 0
};

class BoxCollider : public ColliderOf<BoxCollider> {
  public:
    ZIBU_COMPONENT(BoxCollider)
    explicit BoxCollider(const BoxColliderDef& def = {});  // throws std::invalid_argument on a bad def

    glm::vec3 size() const { return size_; }
    void setSize(const glm::vec3& size);

  protected:
    ShapeKey shapeKey(const glm::vec3& worldScale) const override;
    std::unique_ptr<btCollisionShape> makeShape(const ShapeKey& key) const override;

  private:
    glm::vec3 size_{1.0f};
};

}  // namespace zibu::rt
