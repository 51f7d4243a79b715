#include "platform/physics/Collider.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <stdexcept>

#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {
// A turning object's scale, read back from its matrix, wobbles in the last bits: that is no new shape.
bool sameShape(const std::array<float, 4>& a, const std::array<float, 4>& b) {
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-5f * std::max(1.0f, std::abs(b[i]))) return false;
    return true;
}

glm::vec3 worldScaleOf(const glm::mat4& m) {
    return {glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))};
}
}  // namespace

void PhysicsMaterial::check() const {
    if (!(bounciness >= 0.0f && bounciness <= 1.0f))
        throw std::invalid_argument("PhysicsMaterial bounciness must be in [0, 1]");
    if (!(friction >= 0.0f && std::isfinite(friction)))
        throw std::invalid_argument("PhysicsMaterial friction must not be negative");
}

float PhysicsMaterial::combine(float a, Combine ca, float b, Combine cb) {
    switch (std::max(ca, cb)) {
        case Combine::Maximum:
            return std::max(a, b);
        case Combine::Multiply:
            return a * b;
        case Combine::Minimum:
            return std::min(a, b);
        case Combine::Average:
            break;
    }
    return 0.5f * (a + b);
}

Collider::Collider(const glm::vec3& center) : center_(center) {}
Collider::Collider(const Collider& other)
    : Component(other),
      center_(other.center_),
      trigger_(other.trigger_),
      layer_(other.layer_),
      reachAhead_(other.reachAhead_),
      material_(other.material_) {}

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

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    Physics* w = world_;
    if (w) w->remove(*this);
    trigger_ = on;
    object_.reset();  // a trigger is a ghost object, a solid collider a body: made again on use
    if (w) w->add(*this);
}

void Collider::setLayer(int layer) {
    if (layer < 0 || layer >= Physics::kLayers)
        throw std::invalid_argument("collider layer " + std::to_string(layer) + " is out of range");
    if (layer_ == layer) return;
    // Out of the world and back, so the broadphase forgets pairs the new layer no longer makes.
    Physics* w = world_;
    if (w) w->remove(*this);
    layer_ = layer;
    if (w) w->add(*this);
}

void Collider::setMaterial(const PhysicsMaterial& m) {
    m.check();
    material_ = m;
    applySurface();
}

void Collider::removeMaterial() {
    material_.reset();
    applySurface();
}

void Collider::applySurface() {
    if (!object_) return;
    const PhysicsMaterial s = surface();
    object_->setFriction(s.friction);
    object_->setRestitution(s.bounciness);
}

glm::vec3 Collider::scaledCenter() const {
    return center_ * worldScaleOf(gameObject().worldMatrix());
}

glm::vec3 Collider::originFor(const glm::vec3& objectPosition, const glm::quat& rotation) const {
    return objectPosition + rotation * scaledCenter();
}

bool Collider::prepare() {
    // The world scale is the length of each axis of the world matrix: while their squares and its
    // own size stay, so does the shape, however the collider moves or turns.
    const glm::mat4 m = gameObject().worldMatrix();
    const glm::vec3 x(m[0]), y(m[1]), z(m[2]);
    const glm::vec3 squares{glm::dot(x, x), glm::dot(y, y), glm::dot(z, z)};
    if (shape_ && object_ && shapeStamp_ == squaresStamp_ && squares == squares_) return false;
    squares_ = squares;
    squaresStamp_ = shapeStamp_;
    const ShapeKey key = shapeKey(glm::sqrt(squares));
    bool replaced = false;
    const bool changed = !sameShape(key, key_);
    if (shape_ && object_ && changed && resizeShape(*shape_, key)) {
        key_ = key;
        if (world_ && !dormant_) world_->world().updateSingleAabb(object_.get());
        replaced = true;
    } else if (!shape_ || changed) {
        auto shape = makeShape(key);
        key_ = key;
        if (object_) {
            // A shape swapped under a live object must not leave stale pairs in the broadphase.
            if (world_) world_->detach(*this);
            object_->setCollisionShape(shape.get());
            shape_ = std::move(shape);
            if (world_) world_->attach(*this);
        } else {
            shape_ = std::move(shape);
        }
        replaced = true;
    }
    if (!object_) {
        if (trigger_) {
            object_ = std::make_unique<btPairCachingGhostObject>();
            object_->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        } else {
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shape_.get());
            object_ = std::make_unique<btRigidBody>(info);
            // Kinematic rather than static, so the world gives it the velocity of its motion.
            object_->setCollisionFlags((object_->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                       btCollisionObject::CF_KINEMATIC_OBJECT);
        }
        object_->setCollisionShape(shape_.get());
        object_->setUserPointer(this);
        // Moved by its scene object, not by the solver: always awake.
        object_->setActivationState(DISABLE_DEACTIVATION);
        applySurface();
    }
    return replaced;
}

void Collider::sync() {
    const SceneObject& o = gameObject();
    const std::uint64_t version = o.worldVersion();
    // Neither its object's world placement (scale included) nor its own size changed.
    if (version == syncedVersion_ && shapeStamp_ == syncedShape_ && object_ && shape_) {
        if (!resting_) rest();
        return;
    }
    const bool reshaped = prepare();
    syncedVersion_ = version;
    syncedShape_ = shapeStamp_;
    if (world_) movedAtStep_ = world_->steps_;
    if (body_) {
        // The body moves it; only a new shape (a change of scale) has to reach the body's mass.
        if (reshaped) body_->applySettings();
        return;
    }
    if (resting_) {
        object_->forceActivationState(DISABLE_DEACTIVATION);
        resting_ = false;
    }
    const glm::mat4& m = o.worldMatrix();
    const glm::vec3 origin = glm::vec3(m * glm::vec4(center_, 1.0f));
    object_->setWorldTransform(btTransform(bt::quat(o.worldRotation()), bt::vec(origin)));
}

void Collider::rest() {
    // A kinematic collider that stands still is left out of the broadphase's updates, and a pair of
    // such colliders out of the narrow phase: neither moved, so what they touch is what they touched.
    // It first takes part in one step where it stands, so that what it overlaps there is found.
    if (body_ || resting_ || !world_ || world_->steps_ <= movedAtStep_) return;
    object_->forceActivationState(ISLAND_SLEEPING);
    if (auto* rb = btRigidBody::upcast(object_.get())) {
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
    }
    resting_ = true;
}

void Collider::wake() {
    syncedVersion_ = 0;
    movedAtStep_ = world_ ? world_->steps_ : 0;
    if (object_ && resting_) object_->forceActivationState(DISABLE_DEACTIVATION);
    resting_ = false;
}

bool Collider::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    if (!hittable()) return false;
    const float length = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0.0f)) return false;
    if (world_)
        world_->syncTransforms();
    else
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
