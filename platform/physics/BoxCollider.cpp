/*
 * Makes a Bullet box from edge lengths and the object's world scale. setSize checks and stores the
 * lengths, shapeKey reduces them to scaled half extents, and makeShape builds from that key alone.
 */
#include "platform/physics/BoxCollider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <stdexcept>

#include "platform/physics/PhysicsMath.hpp"

namespace zibu::rt {

namespace {
// Bullet's default margin would round the corners of small boxes away: keep it under a tenth of them.
constexpr float kDefaultMargin = 0.04f;
}  // namespace

BoxCollider::BoxCollider(const BoxColliderDef& def) : ColliderOf(def.center) {
    setSize(def.size);
}

void BoxCollider::setSize(const glm::vec3& size) {
    if (!(bt::positive(size.x) && bt::positive(size.y) && bt::positive(size.z)))
        throw std::invalid_argument("BoxCollider size must be positive on every axis");
    size_ = size;
    shapeChanged();
}

Collider::ShapeKey BoxCollider::shapeKey(const glm::vec3& worldScale) const {
    // Bullet takes half extents: an edge of 2 at scale 3 gives 3.
    const glm::vec3 half = size_ * bt::absolute(worldScale) * 0.5f;
    return {half.x, half.y, half.z, 0.0f};
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const ShapeKey& k) const {
    auto box = std::make_unique<btBoxShape>(btVector3(k[0], k[1], k[2]));
    // A smallest half extent of 0.5 keeps 0.04, while one of 0.1 gets 0.01.
    box->setMargin(std::min(kDefaultMargin, 0.1f * std::min({k[0], k[1], k[2]})));
    return box;
}

}  // namespace zibu::rt
