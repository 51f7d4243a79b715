/*
 * Makes a Bullet capsule from a radius, an end-to-end height and a local axis. shapeKey scales
 * them into a radius and a straight length, and makeShape picks the Bullet class for the axis. The
 * key leaves the direction out, which works because it is set only at construction.
 */
#include "platform/physics/CapsuleCollider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/PhysicsMath.hpp"

namespace zibu::rt {

CapsuleCollider::CapsuleCollider(const CapsuleColliderDef& def)
    : ColliderOf(def.center), direction_(def.direction) {
    const int axis = static_cast<int>(def.direction);
    if (axis < 0 || axis > 2) throw std::invalid_argument("CapsuleCollider direction must be X, Y or Z");
    setDimensions(def.radius, def.height);
}

void CapsuleCollider::setDimensions(float radius, float height) {
    if (!bt::positive(radius)) throw std::invalid_argument("CapsuleCollider radius must be positive");
    // Written as a negated test so that NaN, which fails every comparison, is refused too.
    if (!(height >= 0.0f && std::isfinite(height)))
        throw std::invalid_argument("CapsuleCollider height must not be negative");
    radius_ = radius;
    height_ = height;
    shapeChanged();
}

Collider::ShapeKey CapsuleCollider::shapeKey(const glm::vec3& worldScale) const {
    const glm::vec3 s = bt::absolute(worldScale);
    const int a = static_cast<int>(direction_);
    const float r = radius_ * std::max(s[(a + 1) % 3], s[(a + 2) % 3]);
    // Bullet's height leaves out the caps: radius 0.5 and height 2 give 1. A height of 0.8 would
    // give -0.2 and is held at 0, a sphere.
    const float straight = std::max(0.0f, height_ * s[a] - 2.0f * r);
    return {r, straight, 0.0f, 0.0f};
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const ShapeKey& k) const {
    switch (direction_) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(k[0], k[1]);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(k[0], k[1]);
        case Axis::Y:
            break;
    }
    // Bullet's plain capsule lies along Y.
    return std::make_unique<btCapsuleShape>(k[0], k[1]);
}

}  // namespace zibu::rt
