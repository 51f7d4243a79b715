/*
 * Keeps a body's settings and velocities on the component and mirrors them into a Bullet body
 * while there is one. Enabling registers the component with Physics; disabling, destroying or
 * deleting it takes it out again through world_. Setters store into def_, and those whose values
 * Bullet holds then call applySettings, while a kinematic change goes through Physics::rebind.
 * Velocity calls work on body_ when it exists and on the stored fields otherwise.
 */
#include "platform/physics/Rigidbody.hpp"

#include <btBulletDynamicsCommon.h>

#include <stdexcept>

#include "platform/physics/Collider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {
void checkMass(float mass) {
    if (!bt::positive(mass)) throw std::invalid_argument("Rigidbody mass must be positive");
}
// The test is negated as a whole so that NaN, which fails the comparison, is refused too. Zero
// passes here, unlike for mass.
void checkDrag(float drag, const char* what) {
    if (!(drag >= 0.0f && std::isfinite(drag)))
        throw std::invalid_argument(std::string("Rigidbody ") + what + " must not be negative");
}
// Bullet multiplies motion by these per axis: frozen (true, false, false) gives (0, 1, 1), which
// stops x only.
btVector3 factor(glm::bvec3 frozen) {
    return {frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f};
}
}  // namespace

Rigidbody::Rigidbody(const RigidbodyDef& def) : def_(def) {
    checkMass(def.mass);
    checkDrag(def.drag, "drag");
    checkDrag(def.angularDrag, "angular drag");
}

// Takes over the settings alone; the copy starts without the other's velocities, body_ or world_.
Rigidbody::Rigidbody(const Rigidbody& other) : ComponentOf(other), def_(other.def_) {}

// Physics lists bodies by raw pointer, so one that is still registered must leave before its
// memory goes.
Rigidbody::~Rigidbody() {
    if (world_) world_->removeBody(*this);
}

void Rigidbody::onEnable() {
    engine().subsystem<Physics>().addBody(*this);
}
void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this);
}
void Rigidbody::onDestroy() {
    if (world_) world_->removeBody(*this);
}

// The check throws before def_ changes, so a refused mass leaves the old one in force.
void Rigidbody::setMass(float mass) {
    checkMass(mass);
    def_.mass = mass;
    applySettings();
}
// Needs no applySettings, since Bullet's own damping is held at zero whatever the drag.
void Rigidbody::setDrag(float drag) {
    checkDrag(drag, "drag");
    def_.drag = drag;
}
void Rigidbody::setAngularDrag(float drag) {
    checkDrag(drag, "angular drag");
    def_.angularDrag = drag;
}
void Rigidbody::setUseGravity(bool on) {
    def_.useGravity = on;
    applySettings();
}
void Rigidbody::setKinematic(bool on) {
    if (def_.isKinematic == on) return;
    def_.isKinematic = on;
    refresh();
}
void Rigidbody::setFreezePosition(glm::bvec3 axes) {
    def_.freezePosition = axes;
    applySettings();
}
void Rigidbody::setFreezeRotation(glm::bvec3 axes) {
    def_.freezeRotation = axes;
    applySettings();
}

void Rigidbody::setContinuousCollision(bool on) {
    def_.continuousCollision = on;
    applySettings();
}

void Rigidbody::refresh() {
    if (world_) world_->rebind(*this);
}

// Pushes all settings at once, so it can be repeated after any change. Without a body or world it
// does nothing, and def_ keeps the values.
void Rigidbody::applySettings() {
    if (!body_ || !world_) return;
    btCollisionShape* shape = body_->getCollisionShape();
    btVector3 inertia(0, 0, 0);
    if (shape) shape->calculateLocalInertia(def_.mass, inertia);
    // Goes before setGravity below, because Bullet turns the acceleration into a force using the
    // mass set here. With no shape the inertia stays zero, which Bullet takes as a body that
    // torque cannot turn.
    body_->setMassProps(def_.mass, inertia);
    body_->updateInertiaTensor();
    body_->setDamping(0.0f, 0.0f);  // drag is applied by the world, per step
    body_->setLinearFactor(factor(def_.freezePosition));
    body_->setAngularFactor(factor(def_.freezeRotation));
    if (def_.continuousCollision && shape) {
        // Swept as a sphere a little inside the shape, once a step moves it more than half its size.
        btVector3 centre;
        btScalar radius = 0;
        shape->getBoundingSphere(centre, radius);
        // A bounding radius of 0.5 gives a threshold of 0.25 and a swept sphere of 0.45.
        body_->setCcdMotionThreshold(radius * 0.5f);
        body_->setCcdSweptSphereRadius(radius * 0.9f);
    } else {
        // A zero threshold switches the sweep off, undoing an earlier setting.
        body_->setCcdMotionThreshold(0);
        body_->setCcdSweptSphereRadius(0);
    }
    if (def_.useGravity) {
        body_->setFlags(body_->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(bt::vec(world_->gravity()));
    } else {
        // Without the flag, a later gravity change on the Bullet world would overwrite the zero
        // set below.
        body_->setFlags(body_->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
    // A sleeping body would not respond to the new settings until something touched it.
    body_->activate(true);
}

glm::vec3 Rigidbody::velocity() const {
    return body_ ? bt::vec(body_->getLinearVelocity()) : velocity_;
}
void Rigidbody::setVelocity(const glm::vec3& v) {
    if (!bt::finite(v)) {
        engine().log().warning("Rigidbody on '" + gameObject().name() +
                               "': velocity is not a number; ignored");
        return;
    }
    // Stored even without a body, so velocity() still returns it.
    velocity_ = v;
    if (body_) {
        body_->setLinearVelocity(bt::vec(v));
        body_->activate(true);
    }
}
glm::vec3 Rigidbody::angularVelocity() const {
    return body_ ? bt::vec(body_->getAngularVelocity()) : angularVelocity_;
}
void Rigidbody::setAngularVelocity(const glm::vec3& w) {
    if (!bt::finite(w)) {
        engine().log().warning("Rigidbody on '" + gameObject().name() +
                               "': angular velocity is not a number; ignored");
        return;
    }
    angularVelocity_ = w;
    if (body_) {
        body_->setAngularVelocity(bt::vec(w));
        body_->activate(true);
    }
}

// Force and Acceleration are gathered by Bullet until the step, so without a body they are
// dropped. Impulse and VelocityChange go through setVelocity and work either way.
void Rigidbody::addForce(const glm::vec3& f, ForceMode mode) {
    if (!bt::finite(f)) {
        engine().log().warning("Rigidbody on '" + gameObject().name() + "': force is not a number; ignored");
        return;
    }
    if (def_.isKinematic) return;  // moved by its transform only
    // Bullet applies its linear factor to forces but not to a velocity set directly, so the two
    // velocity modes mask the frozen axes themselves.
    const glm::vec3 frozen{def_.freezePosition.x ? 0.0f : 1.0f, def_.freezePosition.y ? 0.0f : 1.0f,
                           def_.freezePosition.z ? 0.0f : 1.0f};
    switch (mode) {
        case ForceMode::Force:
            if (body_) body_->applyCentralForce(bt::vec(f));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it, so bodies of any mass gain
            // the same speed.
            if (body_) body_->applyCentralForce(bt::vec(f * def_.mass));
            break;
        case ForceMode::Impulse:
            // An impulse of 6 along x on a mass of 2 adds 3 to the x velocity, or nothing if x is
            // frozen.
            setVelocity(velocity() + f * frozen / def_.mass);
            break;
        case ForceMode::VelocityChange:
            setVelocity(velocity() + f * frozen);
            break;
    }
    if (body_) body_->activate(true);
}

// As with forces, Force and Acceleration are lost without a body, while VelocityChange is kept in
// angularVelocity_ by its setter.
void Rigidbody::addTorque(const glm::vec3& t, ForceMode mode) {
    if (!bt::finite(t)) {
        engine().log().warning("Rigidbody on '" + gameObject().name() + "': torque is not a number; ignored");
        return;
    }
    if (def_.isKinematic) return;
    switch (mode) {
        case ForceMode::Force:
            if (body_) body_->applyTorque(bt::vec(t));
            break;
        case ForceMode::Acceleration:
            if (body_) body_->applyTorque(body_->getLocalInertia() * bt::vec(t));
            break;
        case ForceMode::Impulse:
            if (body_)
                body_->applyTorqueImpulse(bt::vec(t));
            else
                angularVelocity_ += t / def_.mass;
            break;
        case ForceMode::VelocityChange:
            setAngularVelocity(angularVelocity() + t);
            break;
    }
    if (body_) body_->activate(true);
}

}  // namespace zibu::rt
