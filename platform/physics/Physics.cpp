#include "platform/physics/Physics.hpp"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {
// Colliders are kinematic: they meet what the solver moves, not each other.
constexpr int kColliderGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kColliderMask =
    btBroadphaseProxy::AllFilter ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);

// The closest hit among colliders a query may hit now (one being destroyed is still in the world
// until the end of the frame).
struct HittableClosest : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
        const Collider* c = Collider::from(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && c->hittable();
    }
};
}  // namespace

struct Physics::Bullet {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

Physics::Physics(Engine& engine)
    : engine_(engine), input_(engine.subsystem<Input>()), bullet_(std::make_unique<Bullet>()) {
    world_ = &bullet_->world;
    setGravity({0.0f, -9.81f, 0.0f});
    engine_.onPhase(FramePhase::FixedStep, [this] { step(); });
    engine_.onPhase(FramePhase::Pointer, [this] { deliverPointer(); });
}

Physics::~Physics() {
    for (Collider* c : colliders_) {
        detach(*c->object_);
        c->world_ = nullptr;
    }
}

void Physics::setGravity(const glm::vec3& g) {
    world_->setGravity(bt::vec(g));
}
glm::vec3 Physics::gravity() const {
    return bt::vec(world_->getGravity());
}

void Physics::attach(btCollisionObject& object) {
    world_->addCollisionObject(&object, kColliderGroup, kColliderMask);
}
void Physics::detach(btCollisionObject& object) {
    world_->removeCollisionObject(&object);
}

void Physics::add(Collider& c) {
    if (c.world_) return;
    c.sync();
    attach(*c.object_);
    c.world_ = this;
    colliders_.push_back(&c);
}

void Physics::remove(Collider& c) {
    if (c.world_ != this) return;
    detach(*c.object_);
    c.world_ = nullptr;
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
}

void Physics::forgetObject(const SceneObject& obj) {
    if (pressed_ == &obj) pressed_ = nullptr;
}

void Physics::syncTransforms() {
    for (Collider* c : colliders_) c->sync();
    world_->updateAabbs();
}

void Physics::step() {
    syncTransforms();
    world_->stepSimulation(static_cast<btScalar>(engine_.clock().fixedDeltaTime), 0);
}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    const float length = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0.0f)) return false;
    syncTransforms();
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.at(length));
    HittableClosest result(from, to);
    world_->rayTest(from, to, result);
    if (!result.hasHit()) return false;
    hit.collider = Collider::from(result.m_collisionObject);
    hit.point = bt::vec(result.m_hitPointWorld);
    hit.normal = glm::normalize(bt::vec(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * length;
    return hit.collider != nullptr;
}

void Physics::deliverPointer() {
    if (input_.buttonPressed()) {
        pressed_ = nullptr;
        const Scene& scene = engine_.activeScene() ? *engine_.activeScene() : engine_.persistentScene();
        const Camera* camera = Camera::main(scene);
        if (!camera) return;
        RaycastHit hit;
        const Ray ray = camera->screenPointToRay(input_.pointerPosition());
        if (!raycast(ray, camera->farClip() - camera->nearClip(), hit)) return;
        pressed_ = &hit.collider->gameObject();
        press_ = PointerEvent{};
        press_.collider = hit.collider;
        press_.pressPoint = hit.point;
        press_.pressDistance = hit.distance;
        sendToPressed("onPointerDown", &Component::onPointerDown);
    } else if (pressed_ && input_.buttonReleased()) {
        sendToPressed("onPointerUp", &Component::onPointerUp);
        pressed_ = nullptr;
    } else if (pressed_ && input_.buttonHeld()) {
        sendToPressed("onPointerDrag", &Component::onPointerDrag);
    } else {
        pressed_ = nullptr;
    }
}

void Physics::sendToPressed(const char* hookName, void (Component::*hook)(const PointerEvent&)) {
    press_.position = input_.pointerPosition();
    press_.delta = input_.pointerDelta();
    const PointerEvent event = press_;
    std::vector<Component*> targets;
    for (auto& c : pressed_->components()) targets.push_back(c.get());
    for (Component* c : targets)
        if (c->isActiveAndEnabled()) engine_.guard(*c, hookName, [&] { (c->*hook)(event); });
}

}  // namespace zibu::rt
