#pragma once
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>

#include "platform/runtime/Component.hpp"

class btRigidBody;
class btCollisionShape;

namespace zibu::rt {

class Physics;
struct Collider;

// How addForce and addTorque act: a force or an acceleration over the next physics step, or an
// impulse or a change of velocity at once.
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

struct RigidbodyDef {
    float mass = 1.0f;          // > 0
    float drag = 0.0f;          // >= 0: each step the velocity loses drag x step of itself
    float angularDrag = 0.05f;  // >= 0, the same for the spin
    bool useGravity = true;
    bool isKinematic = false;          // moved by its transform only, like a collider without a body
    glm::bvec3 freezePosition{false};  // world axes the solver does not move it along
    glm::bvec3 freezeRotation{false};  // world axes the solver does not turn it about
    // Swept against what it could pass through in one step: for small, fast bodies (a ball at top
    // speed moves its own size every step and would otherwise tunnel through thin walls).
    bool continuousCollision = false;
};

// A body the physics world moves: its object follows the body after every physics step. Its shape
// is the first solid collider of its object; without one it falls through everything. Moving its
// object's transform from code puts the body there at the next step, keeping its velocity.
class Rigidbody : public ComponentOf<Rigidbody> {
  public:
    ZIBU_COMPONENT(Rigidbody)
    explicit Rigidbody(const RigidbodyDef& def = {});  // throws std::invalid_argument on a bad def
    Rigidbody(const Rigidbody& other);                 // the copy starts at rest, outside the world
    ~Rigidbody() override;

    float mass() const { return def_.mass; }
    void setMass(float mass);
    float drag() const { return def_.drag; }
    void setDrag(float drag);
    float angularDrag() const { return def_.angularDrag; }
    void setAngularDrag(float drag);
    bool useGravity() const { return def_.useGravity; }
    void setUseGravity(bool on);
    bool isKinematic() const { return def_.isKinematic; }
    bool continuousCollision() const { return def_.continuousCollision; }
    void setContinuousCollision(bool on);
    void setKinematic(bool on);
    void setFreezePosition(glm::bvec3 axes);
    void setFreezeRotation(glm::bvec3 axes);

    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& v);
    glm::vec3 angularVelocity() const;  // radians per second about world axes
    void setAngularVelocity(const glm::vec3& w);
    // Non-finite vectors are ignored with a log line.
    void addForce(const glm::vec3& f, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& t, ForceMode mode = ForceMode::Force);

    // The collider that gives it its shape and contacts while it is in the world; null if none.
    Collider* shapeCollider() const { return collider_; }
    bool inWorld() const { return world_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Physics;
    friend struct Collider;
    bool dynamic() const { return !def_.isKinematic; }
    void applySettings();  // mass, gravity, factors onto the Bullet body
    void refresh();        // re-places it in the world after a setting changed

    RigidbodyDef def_;
    btRigidBody* body_ = nullptr;  // the collider's, or own_
    std::unique_ptr<btRigidBody> own_;
    std::unique_ptr<btCollisionShape> ownShape_;
    Collider* collider_ = nullptr;
    Physics* world_ = nullptr;
    // Kept while it is out of the world, and carried over when its Bullet body changes.
    glm::vec3 velocity_{0.0f}, angularVelocity_{0.0f};
    // Where the last step left the object, to see when code moved it.
    glm::vec3 placedPosition_{0.0f};
    glm::quat placedRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace zibu::rt
