#pragma once
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/input/PointerEvent.hpp"
#include "platform/physics/Collider.hpp"
#include "platform/render/Ray.hpp"
#include "platform/runtime/Engine.hpp"

class btCollisionObject;
class btDiscreteDynamicsWorld;

namespace zibu::rt {

class Input;
class SceneObject;

// The Bullet world of the engine and the pointer hooks that picking through it drives.
//
// Each fixed step (FramePhase::FixedStep) syncs the colliders with their objects and steps the
// world by the fixed step. At FramePhase::Pointer: when the primary button is pressed this frame,
// the ray from the main camera through the pointer picks the closest hittable collider, up to the
// camera's far plane, and the components of its object get onPointerDown; on each following frame
// the button is held, that object's components get onPointerDrag (wherever the pointer is), and
// on the frame it is released, onPointerUp (wherever it is). One hook per frame. Only active,
// enabled components get them. The press ends without an up if its object is destroyed.
class Physics : public Subsystem {
  public:
    explicit Physics(Engine& engine);
    ~Physics() override;

    void setGravity(const glm::vec3& g);
    glm::vec3 gravity() const;
    btDiscreteDynamicsWorld& world() { return *world_; }

    // The closest hittable collider along the ray, up to maxDistance.
    bool raycast(const Ray& ray, float maxDistance, RaycastHit& hit);
    // Places every collider where its object is now.
    void syncTransforms();

    std::size_t colliderCount() const { return colliders_.size(); }
    // The object the primary button pressed, while it is held; null otherwise.
    SceneObject* pressedObject() const { return pressed_; }

  private:
    friend struct Collider;
    void add(Collider& c);
    void remove(Collider& c);
    void forgetObject(const SceneObject& obj);
    void attach(btCollisionObject& object);
    void detach(btCollisionObject& object);
    void step();
    void deliverPointer();
    void sendToPressed(const char* hookName, void (Component::*hook)(const PointerEvent&));

    Engine& engine_;
    Input& input_;
    struct Bullet;
    std::unique_ptr<Bullet> bullet_;
    btDiscreteDynamicsWorld* world_ = nullptr;
    std::vector<Collider*> colliders_;
    SceneObject* pressed_ = nullptr;
    PointerEvent press_;
};

}  // namespace zibu::rt
