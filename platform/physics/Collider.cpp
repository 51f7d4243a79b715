#include "platform/physics/Collider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

Collider::Collider(const glm::vec3& center) : center_(center) {}
Collider::Collider(const Collider& other) : Component(other), center_(other.center_) {}

Collider::~Collider() {
    if (world_) world_->remove(*this);
}

Collider* Collider::from(const btCollisionObject* object) {
    return object ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

void Collider::onEnable() {
    engine().subsystem<Physics>().add(*this);
}

void Collider::onDisable() {
    if (world_) world_->remove(*this);
}

void Collider::onDestroy() {
    if (world_) world_->remove(*this);
    if (auto* physics = engine().findSubsystem<Physics>()) physics->forgetObject(gameObject());
}

void Collider::sync() {
    const glm::mat4 m = gameObject().worldMatrix();
    const glm::vec3 scale{glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])),
                          glm::length(glm::vec3(m[2]))};
    const ShapeKey key = shapeKey(scale);
    if (!shape_ || key != key_) {
        auto shape = makeShape(key);
        key_ = key;
        if (object_) {
            // A shape swapped under a live object must not leave stale pairs in the broadphase.
            if (world_) world_->detach(*object_);
            object_->setCollisionShape(shape.get());
            if (world_) world_->attach(*object_);
        }
        shape_ = std::move(shape);
    }
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setCollisionShape(shape_.get());
        object_->setUserPointer(this);
        // Moved by its scene object, not by the solver: a kinematic object, always awake.
        object_->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        object_->setActivationState(DISABLE_DEACTIVATION);
    }
    const glm::vec3 origin = glm::vec3(m * glm::vec4(center_, 1.0f));
    object_->setWorldTransform(btTransform(bt::quat(gameObject().worldRotation()), bt::vec(origin)));
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    if (!hittable()) return false;
    const float length = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0.0f)) return false;
    sync();
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.at(length));
    btCollisionWorld::ClosestRayResultCallback result(from, to);
    btTransform fromT, toT;
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    btCollisionWorld::rayTestSingle(fromT, toT, object_.get(), shape_.get(), object_->getWorldTransform(),
                                    result);
    if (!result.hasHit()) return false;
    hit.collider = this;
    hit.point = bt::vec(result.m_hitPointWorld);
    hit.normal = glm::normalize(bt::vec(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * length;
    return true;
}

}  // namespace zibu::rt
