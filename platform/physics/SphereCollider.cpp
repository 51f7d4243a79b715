/*
 * Makes Bullet spheres whose single size, the world radius, travels in the first slot of the shape
 * key. Constructor and setter share one check, so a stored radius is positive.
 */
#include "platform/physics/SphereCollider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/PhysicsMath.hpp"

namespace zibu::rt {

SphereCollider::SphereCollider(const SphereColliderDef& def) : ColliderOf(def.center) {
    setRadius(def.radius);
}

void SphereCollider::setRadius(float radius) {
    if (!bt::positive(radius)) throw std::invalid_argument("SphereCollider radius must be positive");
    radius_ = radius;
    shapeChanged();
}

Collider::ShapeKey SphereCollider::shapeKey(const glm::vec3& worldScale) const {
    const glm::vec3 s = bt::absolute(worldScale);
    // Radius 0.5 under scale (-2, 1, 3) gives 1.5; a mirrored axis counts by its size.
    return {radius_ * std::max({s.x, s.y, s.z}), 0.0f, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const ShapeKey& k) const {
    return std::make_unique<btSphereShape>(k[0]);
}

bool SphereCollider::resizeShape(btCollisionShape& shape, const ShapeKey& k) const {
    static_cast<btSphereShape&>(shape).setUnscaledRadius(k[0]);
    return true;
}

}  // namespace zibu::rt
