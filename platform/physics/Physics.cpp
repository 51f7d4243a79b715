#include "platform/physics/Physics.hpp"

#include <BulletCollision/CollisionDispatch/btGhostObject.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <glm/geometric.hpp>
#include <set>

#include "platform/input/Input.hpp"
#include "platform/physics/PhysicsMath.hpp"
#include "platform/physics/Rigidbody.hpp"
#include "platform/physics/SphereSweep.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/SceneObject.hpp"

namespace zibu::rt {

namespace {
// Kinematic colliders meet bodies and triggers, not each other; triggers meet everything; a body
// without a collider meets nothing.
constexpr int kAll = btBroadphaseProxy::AllFilter;
constexpr int kKinematicGroup = btBroadphaseProxy::KinematicFilter;
constexpr int kKinematicMask = kAll ^ (btBroadphaseProxy::StaticFilter | btBroadphaseProxy::KinematicFilter);
constexpr int kTriggerGroup = btBroadphaseProxy::SensorTrigger;
constexpr int kBodyGroup = btBroadphaseProxy::DefaultFilter;

// Surfaces mix by their materials' rules rather than Bullet's product.
btScalar combinedRestitution(const btCollisionObject* a, const btCollisionObject* b) {
    const Collider* ca = Collider::from(a);
    const Collider* cb = Collider::from(b);
    if (!ca || !cb) return a->getRestitution() * b->getRestitution();
    const PhysicsMaterial ma = ca->surface(), mb = cb->surface();
    return PhysicsMaterial::combine(ma.bounciness, ma.bounceCombine, mb.bounciness, mb.bounceCombine);
}
btScalar combinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    const Collider* ca = Collider::from(a);
    const Collider* cb = Collider::from(b);
    if (!ca || !cb) return a->getFriction() * b->getFriction();
    const PhysicsMaterial ma = ca->surface(), mb = cb->surface();
    return PhysicsMaterial::combine(ma.friction, ma.frictionCombine, mb.friction, mb.frictionCombine);
}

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

struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    bool triggers = true;
    std::set<Collider*> found;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) return false;
        const Collider* c = Collider::from(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return c && c->hittable() && (triggers || !c->isTrigger());
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() > 0.0f) return 0;
        const btCollisionObject* other =
            w0->getCollisionObject() == probe ? w1->getCollisionObject() : w0->getCollisionObject();
        if (Collider* c = Collider::from(other)) found.insert(c);
        return 0;
    }
};

bool related(const SceneObject& a, const SceneObject& b) {
    for (const SceneObject* p = &a; p; p = p->parent())
        if (p == &b) return true;
    for (const SceneObject* p = &b; p; p = p->parent())
        if (p == &a) return true;
    return false;
}

void setWorldRotation(SceneObject& obj, const glm::quat& world) {
    obj.transform().rotation =
        obj.parent() ? glm::normalize(glm::inverse(obj.parent()->worldRotation()) * world) : world;
}

// Pairs by group and mask, as Bullet's default does, and never two colliders of one object or of an
// object and its descendant: such pairs report nothing, so they cost no narrow phase either.
// The layer matrix is consulted here too: layers that ignore each other make no pair at all.
struct PairFilter : btOverlapFilterCallback {
    const std::array<std::uint32_t, Physics::kLayers>* layerMasks = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const Collider* a = Collider::from(static_cast<const btCollisionObject*>(p0->m_clientObject));
        const Collider* b = Collider::from(static_cast<const btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (!((*layerMasks)[static_cast<std::size_t>(a->layer())] >> b->layer() & 1u)) return false;
        return !related(a->gameObject(), b->gameObject());
    }
};

btRigidBody* rigid(btCollisionObject* o) {
    return btRigidBody::upcast(o);
}

void makeKinematic(btRigidBody& body) {
    body.setMassProps(0.0f, btVector3(0, 0, 0));
    // Not static: a kinematic body in the world's moving list gets its velocity from its motion.
    body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                           btCollisionObject::CF_KINEMATIC_OBJECT);
    body.setLinearVelocity(btVector3(0, 0, 0));
    body.setAngularVelocity(btVector3(0, 0, 0));
    body.clearForces();
    body.setLinearFactor(btVector3(1, 1, 1));
    body.setAngularFactor(btVector3(1, 1, 1));
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
}
}  // namespace

// The closest solid a swept body meets on its way: only what it would bounce off (no triggers),
// only pairs the filter allows, and nothing it is moving away from.
struct SweepHit : btCollisionWorld::ClosestConvexResultCallback {
    const btCollisionObject* me;
    btOverlappingPairCache* pairs;
    SweepHit(const btCollisionObject* self, const btVector3& from, const btVector3& to,
             btOverlappingPairCache* cache)
        : ClosestConvexResultCallback(from, to), me(self), pairs(cache) {
        m_collisionFilterGroup = self->getBroadphaseHandle()->m_collisionFilterGroup;
        m_collisionFilterMask = self->getBroadphaseHandle()->m_collisionFilterMask;
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (other == me || !other->hasContactResponse()) return false;
        if (!ClosestConvexResultCallback::needsCollision(proxy)) return false;
        return pairs->needsBroadphaseCollision(proxy,
                                               const_cast<btCollisionObject*>(me)->getBroadphaseHandle());
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
        const btVector3 n = normalInWorld
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(m_convexToWorld - m_convexFromWorld) >= 0) return 1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
    }
};

// Bullet's tree broadphase, where a collider that asks for it (Collider::setReachAhead) and that
// code moves reaches ahead along its own motion: its leaf is stretched by kLookahead steps of the
// way it went, so a steady mover leaves its leaf, and is taken out of the tree, put back and paired
// anew, about once in kLookahead steps instead of every step. Bodies keep Bullet's own margin (a
// fast ball's stretched leaf would pair with everything ahead of it). A pair then forms a few steps
// before the shapes meet; contacts still begin only when the shapes touch.
struct LookaheadBroadphase : btDbvtBroadphase {
    static constexpr btScalar kLookahead = 4.0f;

    struct PairMaker : btDbvt::ICollide {
        btDbvtBroadphase* bp;
        btDbvtProxy* proxy;
        PairMaker(btDbvtBroadphase* b, btDbvtProxy* p) : bp(b), proxy(p) {}
        void Process(const btDbvtNode* na, const btDbvtNode* nb) override {
            if (na == nb) return;
            bp->m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(na->data),
                                                static_cast<btDbvtProxy*>(nb->data));
            ++bp->m_newpairs;
        }
        void Process(const btDbvtNode* n) override { Process(n, proxy->leaf); }
    };

    static bool reachesAhead(const btBroadphaseProxy* p) {
        const auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (!o || !o->isKinematicObject()) return false;
        const Collider* c = Collider::from(o);
        return c && c->reachesAhead();
    }

    // Swept bodies whose leaf was remade, and so paired anew against both trees, since the step began.
    btAlignedObjectArray<const btBroadphaseProxy*> repaired;

    static bool swept(const btBroadphaseProxy* p) {
        const btRigidBody* b = btRigidBody::upcast(static_cast<const btCollisionObject*>(p->m_clientObject));
        return b && !b->isStaticOrKinematicObject() && b->getCcdSquareMotionThreshold() > 0;
    }

    void setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        if (swept(proxy)) {
            const btDbvtNode* leaf = proxy->leaf;
            const btDbvtVolume was = leaf->volume;
            btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
            if (!m_deferedcollide && (proxy->leaf != leaf || NotEqual(was, proxy->leaf->volume)))
                repaired.push_back(proxy);
            return;
        }
        bool stretched = false;
        if (proxy->stage != STAGECOUNT && reachesAhead(proxy)) {
            btDbvtVolume aabb = btDbvtVolume::FromMM(aabbMin, aabbMax);
            // Only a move within reach of where it was: a jump (a pooled object sent back) is Bullet's.
            if (Intersect(proxy->leaf->volume, aabb) && !proxy->leaf->volume.Contain(aabb)) {
                const btVector3 ahead = (aabbMin - proxy->m_aabbMin) * kLookahead;
                m_sets[0].update(proxy->leaf, aabb, ahead, gDbvtMargin);
                stretched = true;
            }
        }
        // The leaf holds the new bounds now, so Bullet only files the proxy as moved.
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        if (!stretched) return;
        ++m_updates_done;
        m_needcleanup = true;
        PairMaker maker(this, proxy);
        m_sets[1].collideTTpersistentStack(m_sets[1].m_root, proxy->leaf, maker);
        m_sets[0].collideTTpersistentStack(m_sets[0].m_root, proxy->leaf, maker);
    }
};

// Continuous collision of our own. A swept body that would pass more than its threshold in a step is
// swept with its own shape after the solver, and stopped just inside the first solid on its way, so
// that the next step's contact bounces it off with its material. Bullet's way stopped it short of
// the wall, out of contact, and its predictive contacts carry no bounce: a fast bouncy ball lost its
// speed into the wall and slid along it. Predictive contacts are left out (they also cost a second
// sweep).
struct SweptWorld : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    // How far past the first touch a swept body goes, so that it is in contact for the next step.
    static constexpr btScalar kSinkIn = 0.01f;

    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }

    // No body of ours has a motion state: the objects take the bodies' placements in pushBodies.
    void synchronizeMotionStates() override {}

    // Every body of ours is kept awake (DISABLE_DEACTIVATION) or, a kinematic collider at rest, asleep
    // (Collider::rest); Bullet's pass leaves both as they are, so it only runs when another state is
    // found.
    void updateActivationState(btScalar dt) override {
        const bool sleepingStays = !gDisableDeactivation && gDeactivationTime != btScalar(0);
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            const btRigidBody* b = m_nonStaticRigidBodies[i];
            const int state = b->getActivationState();
            if (state == DISABLE_DEACTIVATION) continue;
            if (state == ISLAND_SLEEPING && sleepingStays && b->isStaticOrKinematicObject()) continue;
            btDiscreteDynamicsWorld::updateActivationState(dt);
            return;
        }
    }

    LookaheadBroadphase& broadphase() { return *static_cast<LookaheadBroadphase*>(getBroadphase()); }

    void performDiscreteCollisionDetection() override {
        broadphase().repaired.resize(0);
        btDiscreteDynamicsWorld::performDiscreteCollisionDetection();
    }

    // Whether leaf a comes before leaf b in btDbvt's ray walk: the dynamic tree before the fixed one,
    // and in a tree, the second child's side first.
    bool walkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
        auto path = [](const btDbvtNode* n, btAlignedObjectArray<const btDbvtNode*>& out) {
            out.resize(0);
            for (; n; n = n->parent) out.push_back(n);
        };
        path(a, pathA_);
        path(b, pathB_);
        const btDbvtNode* rootA = pathA_[pathA_.size() - 1];
        const btDbvtNode* rootB = pathB_[pathB_.size() - 1];
        if (rootA != rootB) return rootA == broadphase().m_sets[0].m_root;
        int i = pathA_.size() - 1, j = pathB_.size() - 1;
        while (i > 0 && j > 0 && pathA_[i - 1] == pathB_[j - 1]) --i, --j;
        if (i == 0 || j == 0) return false;  // the same leaf
        return pathA_[i]->childs[1] == pathA_[i - 1];
    }

    // The sweep of a body whose leaf was paired anew this step and holds its whole way: whatever it
    // can meet overlaps that leaf, so it is among the leaf's pairs and the trees need no walk. Each is
    // tested as btCollisionWorld::convexSweepTest's walk tests it, in the walk's order, so the hit is
    // the same. False when that does not hold (a bounce turned the way out of the leaf): the caller
    // walks the trees.
    bool sweepAmongPairs(btRigidBody* body, const btTransform& from, const btTransform& to, SweepHit& hit) {
        auto* proxy = static_cast<btDbvtProxy*>(body->getBroadphaseHandle());
        LookaheadBroadphase& bp = broadphase();
        if (bp.repaired.findLinearSearch(proxy) == bp.repaired.size()) return false;
        const auto* shape = static_cast<const btConvexShape*>(body->getCollisionShape());
        // The shape's bounds about its origin, turning included, as the walk takes them. The way
        // keeps the body's turn (see integrateTransforms), so they follow from its shape and turn
        // alone, and a body that does not turn reuses them.
        btVector3 size, sizeHi;
        shape->getAabb(btTransform::getIdentity(), size, sizeHi);
        if (shape != bounds_.shape || !(from.getBasis() == bounds_.turn) || size != bounds_.size ||
            sizeHi != bounds_.sizeHi) {
            btVector3 linVel, angVel;
            btTransformUtil::calculateVelocity(from, to, 1.0f, linVel, angVel);
            btTransform r;
            r.setIdentity();
            r.setRotation(from.getRotation());
            shape->calculateTemporalAabb(r, btVector3(0, 0, 0), angVel, 1.0f, bounds_.lo, bounds_.hi);
            bounds_ = {shape, from.getBasis(), size, sizeHi, bounds_.lo, bounds_.hi};
        }
        const btVector3 lo = bounds_.lo, hi = bounds_.hi;
        const btVector3& a = from.getOrigin();
        const btVector3& b = to.getOrigin();
        const btVector3 slack(kWaySlack, kWaySlack, kWaySlack);
        btVector3 wayLo = a, wayHi = a;
        wayLo.setMin(b);
        wayHi.setMax(b);
        if (!proxy->leaf->volume.Contain(btDbvtVolume::FromMM(wayLo + lo - slack, wayHi + hi + slack)))
            return false;

        const btVector3 way = b - a;
        const btVector3 dir = way.fuzzyZero() ? btVector3(0, 0, 0) : way.normalized();
        btVector3 inverse;
        unsigned int signs[3];
        for (int i = 0; i < 3; ++i) {
            inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            signs[i] = inverse[i] < 0;
        }
        const btScalar lambdaMax = dir.dot(way);

        candidates_.resize(0);
        const btBroadphasePairArray& pairs = bp.getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i) {
            const btBroadphasePair& p = pairs[i];
            btBroadphaseProxy* other = p.m_pProxy0 == proxy   ? p.m_pProxy1
                                       : p.m_pProxy1 == proxy ? p.m_pProxy0
                                                              : nullptr;
            if (!other) continue;
            const btDbvtNode* leaf = static_cast<btDbvtProxy*>(other)->leaf;
            const btVector3 bounds[2] = {leaf->volume.Mins() - hi, leaf->volume.Maxs() - lo};
            btScalar tmin = 1.0f;
            if (btRayAabb2(a, inverse, signs, bounds, tmin, 0.0f, lambdaMax)) candidates_.push_back(leaf);
        }
        // Few: mostly none or one.
        for (int i = 1; i < candidates_.size(); ++i)
            for (int j = i; j > 0 && walkedBefore(candidates_[j], candidates_[j - 1]); --j)
                candidates_.swap(j, j - 1);
        for (int i = 0; i < candidates_.size(); ++i) {
            if (hit.m_closestHitFraction == btScalar(0)) break;
            auto* object = static_cast<btCollisionObject*>(
                static_cast<btDbvtProxy*>(candidates_[i]->data)->m_clientObject);
            if (hit.needsCollision(object->getBroadphaseHandle()))
                sweepAtObject(shape, from, to, object, hit);
        }
        return true;
    }

    // btCollisionWorld::convexSweepTest's walk of the trees, each object met tested by sweepAtObject,
    // as sweepAmongPairs tests them, so that the hit does not depend on which of the two ran.
    struct SweepWalk : btBroadphaseRayCallback {
        const btConvexShape* shape;
        const btTransform& from;
        const btTransform& to;
        btCollisionWorld::ConvexResultCallback& result;
        SweepWalk(const btConvexShape* s, const btTransform& a, const btTransform& b,
                  btCollisionWorld::ConvexResultCallback& r)
            : shape(s), from(a), to(b), result(r) {
            const btVector3 way = b.getOrigin() - a.getOrigin();
            const btVector3 dir = way.fuzzyZero() ? btVector3(0, 0, 0) : way.normalized();
            for (int i = 0; i < 3; ++i) {
                m_rayDirectionInverse[i] =
                    dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
                m_signs[i] = m_rayDirectionInverse[i] < 0;
            }
            m_lambda_max = dir.dot(way);
        }
        bool process(const btBroadphaseProxy* proxy) override {
            if (result.m_closestHitFraction == btScalar(0)) return false;
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            if (result.needsCollision(const_cast<btCollisionObject*>(object)->getBroadphaseHandle()))
                sweepAtObject(shape, from, to, object, result);
            return true;
        }
    };

    void sweepWalk(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                   SweepHit& hit) {
        btVector3 linVel, angVel, lo, hi;
        btTransformUtil::calculateVelocity(from, to, 1.0f, linVel, angVel);
        btTransform r;
        r.setIdentity();
        r.setRotation(from.getRotation());
        shape->calculateTemporalAabb(r, btVector3(0, 0, 0), angVel, 1.0f, lo, hi);
        SweepWalk walk(shape, from, to, hit);
        getBroadphase()->rayTest(from.getOrigin(), to.getOrigin(), walk, lo, hi);
    }

    void integrateTransforms(btScalar dt) override {
        btTransform predicted;
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            body->setHitFraction(1.0f);
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            body->predictIntegratedTransform(dt, predicted);
            const btVector3 motion = predicted.getOrigin() - body->getWorldTransform().getOrigin();
            const btScalar threshold = body->getCcdSquareMotionThreshold();
            if (threshold > 0 && motion.length2() > threshold && body->getCollisionShape()->isConvex() &&
                body->getBroadphaseHandle()) {
                btTransform to = predicted;
                to.setBasis(body->getWorldTransform().getBasis());
                SweepHit hit(body, body->getWorldTransform().getOrigin(), to.getOrigin(),
                             getBroadphase()->getOverlappingPairCache());
                if (!sweepAmongPairs(body, body->getWorldTransform(), to, hit))
                    sweepWalk(static_cast<const btConvexShape*>(body->getCollisionShape()),
                              body->getWorldTransform(), to, hit);
                if (hit.hasHit() && hit.m_closestHitFraction < 1.0f) {
                    const btScalar f =
                        std::min<btScalar>(1.0f, hit.m_closestHitFraction + kSinkIn / motion.length());
                    body->setHitFraction(f);
                    body->predictIntegratedTransform(dt * f, predicted);
                }
            }
            body->proceedToTransform(predicted);
        }
    }

  private:
    // How far inside its leaf a body's way must stay for its pairs to stand for the walk.
    static constexpr btScalar kWaySlack = 0.001f;
    btAlignedObjectArray<const btDbvtNode*> candidates_, pathA_, pathB_;
    struct SweptBounds {
        const btCollisionShape* shape = nullptr;
        btMatrix3x3 turn;
        btVector3 size, sizeHi, lo, hi;
    } bounds_;
};

// Bullet links every slot of its pools at the start, so each is resident from then on: 4096 of
// each were 4 MB. Past the pools it allocates, so a full minigame still runs.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct Physics::Bullet {
    btDefaultCollisionConfiguration config{poolSizes()};
    // Bullet's default has none for a sphere at a box, and so ran GJK and EPA for the ball.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    btCollisionDispatcher dispatcher{&config};
    LookaheadBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    SweptWorld world{&dispatcher, &broadphase, &solver, &config};
    btGhostPairCallback ghostPairs;
    PairFilter pairFilter;
};

Physics::Physics(Engine& engine)
    : engine_(engine), input_(engine.subsystem<Input>()), bullet_(std::make_unique<Bullet>()) {
    world_ = &bullet_->world;
    bullet_->boxSphere.m_swapped = true;
    bullet_->dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE,
                                                    &bullet_->sphereBox);
    bullet_->dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE,
                                                    &bullet_->boxSphere);
    world_->getPairCache()->setInternalGhostPairCallback(&bullet_->ghostPairs);
    // Only what moved has its bounds updated; colliders that stand still rest (Collider::sync).
    world_->setForceUpdateAllAabbs(false);
    layerMasks_.fill(~std::uint32_t{0});
    bullet_->pairFilter.layerMasks = &layerMasks_;
    world_->getPairCache()->setOverlapFilterCallback(&bullet_->pairFilter);
    gCalculateCombinedRestitutionCallback = &combinedRestitution;
    gCalculateCombinedFrictionCallback = &combinedFriction;
    setGravity({0.0f, -9.81f, 0.0f});
    engine_.onPhase(FramePhase::FixedStep, [this] { step(); });
    engine_.onPhase(FramePhase::Pointer, [this] { deliverPointer(); });
}

Physics::~Physics() {
    for (Rigidbody* b : bodies_) {
        if (b->own_ && b->body_ == b->own_.get()) world_->removeRigidBody(b->own_.get());
        b->body_ = nullptr;
        b->collider_ = nullptr;
        b->world_ = nullptr;
    }
    for (Collider* c : colliders_) {
        detach(*c);
        c->world_ = nullptr;
        c->body_ = nullptr;
    }
}

void Physics::setGravity(const glm::vec3& g) {
    if (!bt::finite(g)) {
        engine_.log().warning("Physics: gravity is not a number; kept as it was");
        return;
    }
    // Bodies that use no gravity keep their own zero: the world skips them.
    world_->setGravity(bt::vec(g));
}
void Physics::ignoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
        engine_.log().warning("Physics: no such collision layer (" + std::to_string(a) + ", " +
                              std::to_string(b) + ")");
        return;
    }
    auto set = [&](int x, int y) {
        auto& m = layerMasks_[static_cast<std::size_t>(x)];
        m = ignore ? (m & ~(std::uint32_t{1} << y)) : (m | (std::uint32_t{1} << y));
    };
    const std::uint32_t before = layerMasks_[static_cast<std::size_t>(a)];
    set(a, b);
    set(b, a);
    if (layerMasks_[static_cast<std::size_t>(a)] != before) settleDormant(true);
}

void Physics::meetOnly(int first, int last, const std::vector<std::pair<int, int>>& pairs) {
    for (int a = first; a <= last; ++a)
        for (int b = a; b <= last; ++b) {
            const bool meet = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
                return (p.first == a && p.second == b) || (p.first == b && p.second == a);
            });
            ignoreLayerCollision(a, b, !meet);
        }
}

bool Physics::layersCollide(int a, int b) const {
    if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
    return (layerMasks_[static_cast<std::size_t>(a)] >> b & 1u) != 0;
}

glm::vec3 Physics::gravity() const {
    return bt::vec(world_->getGravity());
}

void Physics::attach(Collider& c) {
    btDbvtBroadphase& broadphase = bullet_->broadphase;
    if (c.dormant_) {
        if (c.proxyId_ == 0) c.proxyId_ = ++broadphase.m_gid;
        return;
    }
    const int next = broadphase.m_gid;
    // A collider back from dormancy: the proxy about to be made takes the id kept for it.
    if (c.proxyId_ != 0) broadphase.m_gid = c.proxyId_ - 1;
    btCollisionObject& o = *c.object_;
    if (c.trigger_)
        world_->addCollisionObject(&o, kTriggerGroup, kAll);
    else if (c.body_)
        world_->addRigidBody(rigid(&o), kBodyGroup, kAll);
    else
        world_->addRigidBody(rigid(&o), kKinematicGroup, kKinematicMask);
    if (c.proxyId_ != 0) broadphase.m_gid = next;
    c.proxyId_ = 0;
}

void Physics::detach(Collider& c) {
    if (!c.dormant_) world_->removeCollisionObject(c.object_.get());
}

bool Physics::meetsAnother(const Collider& c) const {
    const std::uint32_t own = std::uint32_t{1} << c.layer_;
    const std::uint32_t others = (occupied_ & ~own) | (crowded_ & own);
    return (layerMasks_[static_cast<std::size_t>(c.layer_)] & others) != 0;
}

bool Physics::countLayer(int layer, int change) {
    int& n = layerCounts_[static_cast<std::size_t>(layer)];
    n += change;
    const std::uint32_t bit = std::uint32_t{1} << layer;
    const std::uint32_t occupied = n > 0 ? (occupied_ | bit) : (occupied_ & ~bit);
    const std::uint32_t crowded = n > 1 ? (crowded_ | bit) : (crowded_ & ~bit);
    const bool changed = occupied != occupied_ || crowded != crowded_;
    occupied_ = occupied;
    crowded_ = crowded;
    return changed;
}

void Physics::wakeDormant(Collider& c) {
    // Placed (and its shape remade) while still out of Bullet's world, then put in.
    c.wake();
    c.sync();
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    c.dormant_ = false;
    attach(c);
}

void Physics::settleDormant(bool wakeOnly) {
    // In the order they came, so that Bullet's world is filled the same way every run.
    for (Collider* c : colliders_) {
        const bool dormant = !c->body_ && !meetsAnother(*c);
        if (dormant == c->dormant_) continue;
        if (!dormant) {
            wakeDormant(*c);
        } else if (!wakeOnly) {
            c->proxyId_ = c->object_->getBroadphaseHandle()->m_uniqueId;
            detach(*c);
            c->dormant_ = true;
        }
    }
}

std::size_t Physics::dormantCount() const {
    return static_cast<std::size_t>(
        std::count_if(colliders_.begin(), colliders_.end(), [](const Collider* c) { return c->dormant_; }));
}

Rigidbody* Physics::bodyOf(const SceneObject& obj) const {
    for (Rigidbody* b : bodies_)
        if (&b->gameObject() == &obj) return b;
    return nullptr;
}

void Physics::add(Collider& c) {
    if (c.world_) return;
    c.wake();
    c.prepare();
    c.sync();
    c.object_->setInterpolationWorldTransform(c.object_->getWorldTransform());
    const bool partnersChanged = countLayer(c.layer_, +1);
    c.dormant_ = !c.body_ && !meetsAnother(c);
    attach(c);
    c.world_ = this;
    c.movedAtStep_ = steps_;  // it takes part in the next step before it may rest
    colliders_.push_back(&c);
    if (!c.trigger_)
        if (Rigidbody* b = bodyOf(c.gameObject()); b && !b->collider_) rebind(*b);
    if (partnersChanged) settleDormant();
}

void Physics::remove(Collider& c) {
    if (c.world_ != this) return;
    Rigidbody* b = c.body_;
    detach(c);
    c.dormant_ = false;
    c.proxyId_ = 0;
    c.world_ = nullptr;
    const bool partnersChanged = countLayer(c.layer_, -1);
    colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
    touching_.erase(std::remove_if(touching_.begin(), touching_.end(),
                                   [&](const auto& p) { return p.first == &c || p.second == &c; }),
                    touching_.end());
    if (b) rebind(*b);  // it finds another collider of its object, or a shape of its own
    if (partnersChanged) settleDormant();
}

void Physics::addBody(Rigidbody& b) {
    if (b.world_) return;
    b.world_ = this;
    bodies_.push_back(&b);
    rebind(b);
}

void Physics::removeBody(Rigidbody& b) {
    if (b.world_ != this) return;
    release(b);
    b.world_ = nullptr;
    bodies_.erase(std::remove(bodies_.begin(), bodies_.end(), &b), bodies_.end());
}

void Physics::release(Rigidbody& b) {
    if (!b.body_) return;
    b.velocity_ = bt::vec(b.body_->getLinearVelocity());
    b.angularVelocity_ = bt::vec(b.body_->getAngularVelocity());
    if (Collider* c = b.collider_) {
        if (c->world_) detach(*c);
        makeKinematic(*rigid(c->object_.get()));
        c->body_ = nullptr;
        c->wake();
        if (c->world_) {
            c->sync();
            c->object_->setInterpolationWorldTransform(c->object_->getWorldTransform());
            attach(*c);
        }
        b.collider_ = nullptr;
    } else if (b.own_) {
        world_->removeRigidBody(b.own_.get());
    }
    b.body_ = nullptr;
}

void Physics::rebind(Rigidbody& b) {
    release(b);
    if (b.world_ != this || !b.dynamic()) return;
    const SceneObject& obj = b.gameObject();
    Collider* shape = nullptr;
    for (Collider* c : colliders_)
        if (&c->gameObject() == &obj && !c->trigger_) {
            shape = c;
            break;
        }
    const glm::vec3 pos = obj.worldPosition();
    const glm::quat rot = obj.worldRotation();
    glm::vec3 origin = pos;
    if (shape) {
        detach(*shape);
        shape->dormant_ = false;  // a body's shape always takes part
        shape->wake();
        shape->body_ = &b;
        b.collider_ = shape;
        b.body_ = rigid(shape->object_.get());
        b.body_->setCollisionFlags(b.body_->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                                                    btCollisionObject::CF_STATIC_OBJECT));
        origin = shape->originFor(pos, rot);
    } else {
        if (!b.own_) {
            // Enough to give it a mass and a spin; it meets nothing.
            b.ownShape_ = std::make_unique<btSphereShape>(0.1f);
            btRigidBody::btRigidBodyConstructionInfo info(b.def_.mass, nullptr, b.ownShape_.get());
            b.own_ = std::make_unique<btRigidBody>(info);
            b.own_->setUserPointer(nullptr);
        }
        b.body_ = b.own_.get();
    }
    b.body_->setWorldTransform(btTransform(bt::quat(rot), bt::vec(origin)));
    b.body_->setInterpolationWorldTransform(b.body_->getWorldTransform());
    b.body_->forceActivationState(DISABLE_DEACTIVATION);
    b.placedPosition_ = pos;
    b.placedRotation_ = rot;
    if (shape)
        attach(*shape);
    else
        world_->addRigidBody(b.own_.get(), 0, 0);
    b.applySettings();
    b.body_->setLinearVelocity(bt::vec(b.velocity_));
    b.body_->setAngularVelocity(bt::vec(b.angularVelocity_));
}

void Physics::forgetObject(const SceneObject& obj) {
    if (pressed_ == &obj) pressed_ = nullptr;
}

void Physics::pullBodies() {
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        const SceneObject& obj = b->gameObject();
        const glm::vec3 pos = obj.worldPosition();
        const glm::quat rot = obj.worldRotation();
        const bool moved = glm::distance(pos, b->placedPosition_) > 1e-5f ||
                           std::fabs(glm::dot(rot, b->placedRotation_)) < 1.0f - 1e-6f;
        if (!moved) continue;
        // Code moved the object: the body goes there with the velocity it had.
        const glm::vec3 origin = b->collider_ ? b->collider_->originFor(pos, rot) : pos;
        b->body_->setWorldTransform(btTransform(bt::quat(rot), bt::vec(origin)));
        b->body_->setInterpolationWorldTransform(b->body_->getWorldTransform());
        b->placedPosition_ = pos;
        b->placedRotation_ = rot;
    }
}

void Physics::pushBodies() {
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        SceneObject& obj = b->gameObject();
        const btTransform& t = b->body_->getWorldTransform();
        const glm::quat rot = glm::normalize(bt::quat(t.getRotation()));
        glm::vec3 pos = bt::vec(t.getOrigin());
        if (b->collider_) pos -= rot * b->collider_->scaledCenter();
        setWorldRotation(obj, rot);
        obj.setWorldPosition(pos);
        b->placedPosition_ = obj.worldPosition();
        b->placedRotation_ = obj.worldRotation();
    }
}

void Physics::syncTransforms(bool bounds) {
    {
        // Only reads from here to the step: each object's placement is checked once.
        StillPlacements still;
        // A dormant collider only has to be where its object is for a query, or when it wakes.
        for (Collider* c : colliders_)
            if (bounds || !c->dormant_) c->sync();
        pullBodies();
    }
    // Queries need the broadphase where things are now; a step updates it first itself.
    if (bounds) world_->updateAabbs();
}

void Physics::step() {
    syncTransforms(false);
    const float dt = static_cast<float>(engine_.clock().fixedDeltaTime);
    for (Rigidbody* b : bodies_) {
        if (!b->body_) continue;
        const float keep = std::max(0.0f, 1.0f - b->def_.drag * dt);
        const float keepSpin = std::max(0.0f, 1.0f - b->def_.angularDrag * dt);
        b->body_->setLinearVelocity(b->body_->getLinearVelocity() * keep);
        b->body_->setAngularVelocity(b->body_->getAngularVelocity() * keepSpin);
    }
    world_->stepSimulation(static_cast<btScalar>(dt), 0);
    ++steps_;
    pushBodies();
    deliverContacts();
}

void Physics::deliverContacts() {
    // Kept from step to step, so that a step makes no allocations.
    std::vector<std::pair<Collider*, Collider*>>& now = touchingNext_;
    std::vector<Began>& began = began_;
    now.clear();
    began.clear();
    btDispatcher& dispatcher = bullet_->dispatcher;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        Collider* a = Collider::from(m->getBody0());
        Collider* b = Collider::from(m->getBody1());
        if (!a || !b || a == b || !a->world_ || !b->world_) continue;
        const bool trigger = a->trigger_ || b->trigger_;
        const float limit = trigger ? 0.0f : kContactOffset;
        bool touching = false;
        for (int p = 0; p < m->getNumContacts() && !touching; ++p)
            touching = m->getContactPoint(p).getDistance() <= limit;
        if (!touching || related(a->gameObject(), b->gameObject())) continue;
        const auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        if (std::find(now.begin(), now.end(), key) != now.end()) continue;  // another manifold of the pair
        now.push_back(key);
        if (!std::binary_search(touching_.begin(), touching_.end(), key)) began.push_back({a, b, trigger});
    }
    std::sort(now.begin(), now.end());
    touching_.swap(now);

    auto send = [&](Collider& self, Collider& other, bool trigger) {
        std::vector<Component*> targets;
        for (auto& c : self.gameObject().components()) targets.push_back(c.get());
        for (Component* c : targets) {
            if (!c->isActiveAndEnabled()) continue;
            if (trigger)
                engine_.guard(*c, "onTriggerEnter", [&] { c->onTriggerEnter(other); });
            else
                engine_.guard(*c, "onCollisionEnter", [&] { c->onCollisionEnter(other); });
        }
    };
    for (const Began& e : began) {
        // A hook of an earlier pair may have taken one of these out of the world.
        if (!e.a->world_ || !e.b->world_) continue;
        send(*e.a, *e.b, e.trigger);
        send(*e.b, *e.a, e.trigger);
    }
}

bool Physics::raycast(const Ray& ray, float maxDistance, RaycastHit& hit) {
    const float length = std::min(maxDistance, kMaxRayDistance);
    if (!(length > 0.0f)) return false;
    syncTransforms();
    const btVector3 from = bt::vec(ray.origin), to = bt::vec(ray.at(length));
    HittableClosest result(from, to);
    world_->rayTest(from, to, result);
    btTransform fromT(btQuaternion::getIdentity(), from), toT(btQuaternion::getIdentity(), to);
    for (Collider* c : colliders_)
        if (c->dormant_ && c->hittable())
            btCollisionWorld::rayTestSingle(fromT, toT, c->object_.get(), c->shape_.get(),
                                            c->object_->getWorldTransform(), result);
    if (!result.hasHit()) return false;
    hit.collider = Collider::from(result.m_collisionObject);
    hit.point = bt::vec(result.m_hitPointWorld);
    hit.normal = glm::normalize(bt::vec(result.m_hitNormalWorld));
    hit.distance = result.m_closestHitFraction * length;
    return hit.collider != nullptr;
}

std::vector<Collider*> Physics::overlapSphere(const glm::vec3& center, float radius, bool includeTriggers) {
    std::vector<Collider*> out;
    if (!bt::positive(radius) || !bt::finite(center)) return out;
    syncTransforms();
    btSphereShape sphere(radius);
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    btTransform at;
    at.setIdentity();
    at.setOrigin(bt::vec(center));
    probe.setWorldTransform(at);
    SphereOverlap result;
    result.probe = &probe;
    result.triggers = includeTriggers;
    world_->contactTest(&probe, result);
    btVector3 lo, hi, otherLo, otherHi;
    sphere.getAabb(at, lo, hi);
    for (Collider* c : colliders_) {
        if (!c->dormant_ || !c->hittable() || (!includeTriggers && c->trigger_)) continue;
        c->shape_->getAabb(c->object_->getWorldTransform(), otherLo, otherHi);
        if (TestAabbAgainstAabb2(lo, hi, otherLo, otherHi))
            world_->contactPairTest(&probe, c->object_.get(), result);
    }
    for (Collider* c : colliders_)
        if (result.found.count(c)) out.push_back(c);
    return out;
}

void Physics::deliverPointer() {
    if (input_.buttonPressed()) {
        pressed_ = nullptr;
        // A press the interface took (a button over the world) does not reach the objects behind it.
        if (input_.pointerOverUI()) return;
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
