#include <gtest/gtest.h>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletCollisionCommon.h>

#include <cmath>

#include "platform/physics/SphereSweep.hpp"

using namespace zibu;

namespace {

// A box as BoxCollider makes it: full half extents, a 4 cm margin inside them.
struct Box {
    btBoxShape shape{btVector3(1.0f, 0.5f, 2.0f)};
    btCollisionObject object;
    explicit Box(const btTransform& at) {
        shape.setMargin(0.04f);
        object.setCollisionShape(&shape);
        object.setWorldTransform(at);
    }
};

constexpr float kRadius = 0.25f;
const float kS2 = std::sqrt(2.0f), kS3 = std::sqrt(3.0f);
// The inner box's edge and corner, and how far from them the sphere's centre touches.
const btVector3 kEdge(0.96f, 0.46f, 0.0f), kCorner(0.96f, 0.46f, 1.96f);
constexpr float kReach = kRadius + 0.04f;

btTransform turned() {
    return btTransform(btQuaternion(btVector3(0, 1, 0), 0.5f), btVector3(5, 1, -2));
}

struct SweepCase {
    const char* name;
    btTransform box;
    btVector3 from, to;  // in the box's frame
    bool hits;
    float fraction;
    btVector3 normal;      // in the box's frame
    btVector3 point;       // in the box's frame
    float ballRadius = 0;  // a sphere at the box's place instead of the box
};

class SphereSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(SphereSweep, OursIsExactAndBulletsWithinItsTolerance) {
    const SweepCase& c = GetParam();
    Box box(c.box);
    btSphereShape ball(c.ballRadius > 0 ? c.ballRadius : 1.0f);
    if (c.ballRadius > 0) box.object.setCollisionShape(&ball);
    btSphereShape sphere(kRadius);
    const btTransform from(btQuaternion::getIdentity(), c.box * c.from);
    const btTransform to(btQuaternion::getIdentity(), c.box * c.to);
    const float length = (c.to - c.from).length();

    btCollisionWorld::ClosestConvexResultCallback ours(from.getOrigin(), to.getOrigin());
    rt::sweepAtObject(&sphere, from, to, &box.object, ours);
    btCollisionWorld::ClosestConvexResultCallback bullet(from.getOrigin(), to.getOrigin());
    btCollisionWorld::objectQuerySingle(&sphere, from, to, &box.object, box.object.getCollisionShape(), c.box,
                                        bullet, 0.0f);

    ASSERT_EQ(ours.hasHit(), c.hits);
    ASSERT_EQ(bullet.hasHit(), c.hits);
    if (!c.hits) return;
    const btVector3 normal = c.box.getBasis() * c.normal, point = c.box * c.point;
    EXPECT_NEAR(ours.m_closestHitFraction, c.fraction, 1e-5f);
    EXPECT_LT((ours.m_hitNormalWorld - normal).length(), 1e-5f);
    EXPECT_LT((ours.m_hitPointWorld - point).length(), 1e-5f);
    EXPECT_EQ(ours.m_hitCollisionObject, &box.object);
    // Bullet's cast stops within a millimetre of the touch.
    EXPECT_NEAR(bullet.m_closestHitFraction * length, c.fraction * length, 2e-3f);
    EXPECT_LT((bullet.m_hitNormalWorld - normal).length(), 1e-2f);
    EXPECT_LT((bullet.m_hitPointWorld - point).length(), 1e-2f);

    // A hit no closer than one found already is not reported.
    btCollisionWorld::ClosestConvexResultCallback closer(from.getOrigin(), to.getOrigin());
    closer.m_closestHitFraction = ours.m_closestHitFraction;
    rt::sweepAtObject(&sphere, from, to, &box.object, closer);
    EXPECT_EQ(closer.m_hitCollisionObject, nullptr);
}

const btVector3 kDiag2 = btVector3(1, 1, 0) / kS2, kDiag3 = btVector3(1, 1, 1) / kS3;

INSTANTIATE_TEST_SUITE_P(
    Physics, SphereSweep,
    ::testing::Values(
        SweepCase{"Face",
                  btTransform::getIdentity(),
                  {3, 0.2f, 0.5f},
                  {0, 0.2f, 0.5f},
                  true,
                  (3 - 1.25f) / 3,
                  {1, 0, 0},
                  {1, 0.2f, 0.5f}},
        SweepCase{"Edge", btTransform::getIdentity(), kEdge + kDiag2 * 2 * kS2, kEdge - kDiag2* kS2, true,
                  (2 * kS2 - kReach) / (3 * kS2), kDiag2, kEdge + kDiag2 * 0.04f},
        SweepCase{"Corner", btTransform::getIdentity(), kCorner + kDiag3 * 2 * kS3, kCorner - kDiag3* kS3,
                  true, (2 * kS3 - kReach) / (3 * kS3), kDiag3, kCorner + kDiag3 * 0.04f},
        // Slanted at the edge from above: enters the box grown by the reach above the face, meets
        // the rounded edge.
        SweepCase{"EdgeSlanted",
                  btTransform::getIdentity(),
                  {1.1f, 2.0f, 0.3f},
                  {1.1f, -1.0f, 0.3f},
                  true,
                  (2.0f - (0.46f + std::sqrt(kReach * kReach - 0.14f * 0.14f))) / 3,
                  btVector3(0.14f, std::sqrt(kReach* kReach - 0.14f * 0.14f), 0) / kReach,
                  btVector3(0.96f, 0.46f, 0.3f) +
                      btVector3(0.14f, std::sqrt(kReach* kReach - 0.14f * 0.14f), 0) / kReach * 0.04f},
        SweepCase{"TurnedBox",
                  turned(),
                  {0.3f, -0.1f, 4},
                  {0.3f, -0.1f, 0},
                  true,
                  (4 - 2.25f) / 4,
                  {0, 0, 1},
                  {0.3f, -0.1f, 2}},
        // A centimetre over the top face, and a centimetre off the rounded edge inside the grown box.
        SweepCase{"GrazingMiss", btTransform::getIdentity(), {-3, 0.76f, 0}, {3, 0.76f, 0}, false, 0, {}, {}},
        SweepCase{"PastTheEdge",
                  btTransform::getIdentity(),
                  kEdge + kDiag2 * 0.30f + btVector3(-1, 1, 0),
                  kEdge + kDiag2 * 0.30f + btVector3(1, -1, 0),
                  false,
                  0,
                  {},
                  {}},
        // Sunk a centimetre into the face: a touch at once going in, none going out.
        SweepCase{"StartInContact", turned(), {1.24f, 0, 0}, {0.5f, 0, 0}, true, 0, {1, 0, 0}, {1, 0, 0}},
        SweepCase{"StartInContactLeaving", turned(), {1.24f, 0, 0}, {2, 0.5f, 0}, false, 0, {}, {}},
        // At a ball of radius 0.5.
        SweepCase{"BallHeadOn", turned(), {3, 0, 0}, {0, 0, 0}, true, 0.75f, {1, 0, 0}, {0.5f, 0, 0}, 0.5f},
        SweepCase{"BallOffCentre",
                  turned(),
                  {3, 0.6f, 0},
                  {-3, 0.6f, 0},
                  true,
                  0.425f,
                  {0.6f, 0.8f, 0},
                  {0.3f, 0.4f, 0},
                  0.5f},
        SweepCase{"BallGrazingMiss", turned(), {3, 0.76f, 0}, {-3, 0.76f, 0}, false, 0, {}, {}, 0.5f},
        SweepCase{"BallStartInContact",
                  turned(),
                  {0.74f, 0, 0},
                  {0, 0, 0},
                  true,
                  0,
                  {1, 0, 0},
                  {0.5f, 0, 0},
                  0.5f}),
    [](const auto& i) { return std::string(i.param.name); });

// The discrete contact of a sphere with a box, as Physics registers it for both orders.
struct ContactCase {
    const char* name;
    btVector3 centre;  // in the box's frame
    btVector3 normal;  // off the box
    float depth;       // negative: into the box
};

class SphereBoxContact : public ::testing::TestWithParam<ContactCase> {};

TEST_P(SphereBoxContact, HasTheRightNormalAndDepthInEitherOrder) {
    const ContactCase& c = GetParam();
    for (const bool sphereFirst : {true, false}) {
        btDefaultCollisionConfiguration config;
        btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
        boxSphere.m_swapped = true;
        btCollisionDispatcher dispatcher(&config);
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        btDbvtBroadphase broadphase;
        btCollisionWorld world(&dispatcher, &broadphase, &config);
        Box box(turned());
        btSphereShape sphere(kRadius);
        btCollisionObject ball;
        ball.setCollisionShape(&sphere);
        ball.setWorldTransform(btTransform(btQuaternion::getIdentity(), turned() * c.centre));
        world.addCollisionObject(sphereFirst ? &ball : &box.object);
        world.addCollisionObject(sphereFirst ? &box.object : &ball);
        world.performDiscreteCollisionDetection();
        ASSERT_EQ(dispatcher.getNumManifolds(), 1) << sphereFirst;
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(0);
        ASSERT_EQ(m->getNumContacts(), 1) << sphereFirst;
        const btManifoldPoint& p = m->getContactPoint(0);
        // The normal is on the second body, towards the first.
        const btVector3 off = turned().getBasis() * c.normal * (m->getBody0() == &ball ? 1.0f : -1.0f);
        EXPECT_LT((p.m_normalWorldOnB - off).length(), 1e-5f) << sphereFirst;
        EXPECT_NEAR(p.getDistance(), c.depth, 1e-5f) << sphereFirst;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Physics, SphereBoxContact,
    ::testing::Values(ContactCase{"Resting", {0.3f, 0.75f, 1}, {0, 1, 0}, 0},
                      ContactCase{"SunkAfterASweep", {0.3f, 0.74f, 1}, {0, 1, 0}, -0.01f},
                      // Inside the surface, over the inner box: still pushed out by the top.
                      ContactCase{"CentreJustInside", {0.3f, 0.49f, 1}, {0, 1, 0}, -0.26f},
                      ContactCase{"CentreInTheInnerBox", {0.3f, 0.40f, 1}, {0, 1, 0}, -0.35f},
                      ContactCase{"OnTheEdge", kEdge + kDiag2 * 0.28f, kDiag2, -0.01f},
                      ContactCase{"JustApart", {0.3f, 0.753f, 1}, {0, 1, 0}, 0.003f}),
    [](const auto& i) { return std::string(i.param.name); });

}  // namespace
