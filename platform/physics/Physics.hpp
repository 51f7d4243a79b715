#pragma once
#include <array>
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/input/PointerEvent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Ray.hpp"
#include "platform/runtime/Engine.hpp"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace zibu::rt {

class Input;
class Rigidbody;
class SceneObject;

// The Bullet world of the engine, its bodies and contacts, and the pointer hooks that picking
// through it drives.
//
// Each fixed step (FramePhase::FixedStep): the kinematic colliders take their objects' placements,
// bodies whose objects code moved are put there, drag slows the bodies; the world steps by the fixed
// step; the objects of the bodies take the bodies' placements; then the contacts that began in the
// step are delivered to the components of both objects, each with the other collider: a trigger
// touched by any collider gives onTriggerEnter, two solid colliders (one of them a body) touching
// give onCollisionEnter. A pair that stays in touch gives nothing more until it has parted. Colliders
// of the same object, or of an object and one of its descendants, never report each other.
//
// At FramePhase::Pointer: when the primary button is pressed this frame, the ray from the main
// camera through the pointer picks the closest hittable collider, up to the camera's far plane, and
// the components of its object get onPointerDown; on each following frame the button is held, that
// object's components get onPointerDrag (wherever the pointer is), and on the frame it is released,
// onPointerUp (wherever it is). One hook per frame. Only active, enabled components get them. The
// press ends without an up if its object is destroyed.
class Physics : public Subsystem {
  public:
    // Solid contacts closer than this count as touching (Bullet keeps points a little apart).
    static constexpr float kContactOffset = 0.01f;

    explicit Physics(Engine& engine);
    ~Physics() override;

    // The acceleration of every body that uses gravity; not a number is refused with a log line.
    void setGravity(const glm::vec3& g);
    glm::vec3 gravity() const;
    btDiscreteDynamicsWorld& world() { return *world_; }

    // The closest hittable collider along the ray, up to maxDistance; triggers are hit too.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
    // Every hittable collider that overlaps the sphere now, each once, in the order they came into
    // the world. A radius that is not positive finds nothing.
    std::vector<Collider*> overlapSphere(const glm::vec3& center, float radius, bool includeTriggers = true);
    // Places every collider where its object is now (and bodies whose objects code moved).
    // bounds: also bring the broadphase up to date, as a query needs (a step does it itself).
    void syncTransforms(bool bounds = true);

    // Collision layers: every collider is on one of kLayers layers (0 unless set), and any two
    // layers meet unless told otherwise. Colliders on layers that ignore each other neither touch
    // nor report contacts, and cost no contact tests. Set the matrix before the colliders meet:
    // pairs already overlapping stay until they part.
    static constexpr int kLayers = 32;
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool layersCollide(int a, int b) const;
    // Among the layers first..last, only the listed pairs meet (a scene's whole matrix at once).
    void meetOnly(int first, int last, const std::vector<std::pair<int, int>>& pairs);
    // A collider that is no body's shape, and whose layer meets the layer of no other collider in the
    // world, is left out of Bullet's world until such a collider comes: it could touch nothing, so the
    // steps skip it. Queries still find it.
    std::size_t dormantCount() const;

    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t bodyCount() const { return bodies_.size(); }
    // The object the primary button pressed, while it is held; null otherwise.
    SceneObject* pressedObject() const { return pressed_; }

  private:
    std::array<std::uint32_t, kLayers> layerMasks_{};
    std::array<int, kLayers> layerCounts_{};    // colliders in the world on each layer
    std::uint32_t occupied_ = 0, crowded_ = 0;  // layers with at least one of them, and with two
    // Counts a collider in or out of its layer; true when which layers have one, or two, changed.
    bool countLayer(int layer, int change);
    std::uint64_t steps_ = 0;  // physics steps taken
    friend struct Collider;
    friend class Rigidbody;
    void add(Collider& c);
    void remove(Collider& c);
    void addBody(Rigidbody& b);
    void removeBody(Rigidbody& b);
    // Gives the body the first solid collider of its object as its shape (or a shape of its own), and
    // turns every other collider it held back to kinematic.
    void rebind(Rigidbody& b);
    void release(Rigidbody& b);
    Rigidbody* bodyOf(const SceneObject& obj) const;
    void forgetObject(const SceneObject& obj);
    void attach(Collider& c);
    void detach(Collider& c);
    // Whether another collider in the world is on a layer that meets c's.
    bool meetsAnother(const Collider& c) const;
    // Puts colliders out of Bullet's world or back as their partners came and went; wakeOnly: only
    // back (a change of the layer matrix leaves pairs already formed alone).
    void settleDormant(bool wakeOnly = false);
    void wakeDormant(Collider& c);
    void pullBodies();
    void pushBodies();
    void step();
    void deliverContacts();
    void deliverPointer();
    void sendToPressed(const char* hookName, void (Component::*hook)(const PointerEvent&));

    Engine& engine_;
    Input& input_;
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    std::vector<Collider*> colliders_;
    std::vector<Rigidbody*> bodies_;
    // Pairs in touch after the last step, smaller address first, sorted.
    std::vector<std::pair<Collider*, Collider*>> touching_;
    struct Began {
        Collider* a;
        Collider* b;
        bool trigger;
    };
    std::vector<std::pair<Collider*, Collider*>> touchingNext_;  // buffers of deliverContacts
    std::vector<Began> began_;
    SceneObject* pressed_ = nullptr;
    PointerEvent press_;
};

}  // namespace zibu::rt
