#pragma once

#include <btBulletCollisionCommon.h>

namespace zibu::rt {

// Where a sphere moving along a straight way first touches a box or another sphere.
struct SphereTouch {
    btScalar fraction = 1;  // of the way, 0 when it starts in touch
    btVector3 normal;       // world, off the box towards the sphere
    btVector3 point;        // world, on the box's surface
};

// The sphere's centre goes from `from` to `to`. The box is Bullet's: its inner box rounded by its
// margin. Solved exactly, in the box's frame. False when the sphere misses the box or, where it
// first touches it, does not move into it.
bool sweepSphereBox(const btVector3& from, const btVector3& to, btScalar radius, const btBoxShape& box,
                    const btTransform& boxAt, SphereTouch& touch);

// The same at a sphere of radius `otherRadius` standing at `centre`.
bool sweepSphereSphere(const btVector3& from, const btVector3& to, btScalar radius, const btVector3& centre,
                       btScalar otherRadius, SphereTouch& touch);

// btCollisionWorld::objectQuerySingle for a convex shape swept at one object, with the same
// filtering and "closer than the closest so far" rule, but a sphere at a box or a sphere solved exactly.
void sweepAtObject(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                   const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result);

}  // namespace zibu::rt
