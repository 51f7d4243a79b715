#include "platform/physics/SphereSweep.hpp"

#include <algorithm>
#include <cmath>

namespace zibu::rt {

namespace {
// In doubles: a grazing touch solves a nearly flat quadratic.
struct V {
    double x[3];
    double& operator[](int i) { return x[i]; }
    double operator[](int i) const { return x[i]; }
};

// The first root in [0, 1] of |o + t d|^2 = r^2 over the axes in `axes`, when o starts outside.
bool firstRoot(const V& o, const V& d, const int* axes, int n, double r, double& t) {
    double a = 0, b = 0, c = -r * r;
    for (int k = 0; k < n; ++k) {
        const int i = axes[k];
        a += d[i] * d[i];
        b += o[i] * d[i];
        c += o[i] * o[i];
    }
    if (c <= 0 || b >= 0 || a == 0) return false;
    const double disc = b * b - a * c;
    if (disc < 0) return false;
    // The smaller root, in the form that keeps its digits.
    t = c / (-b + std::sqrt(disc));
    return t <= 1;
}
}  // namespace

bool sweepSphereBox(const btVector3& from, const btVector3& to, btScalar radius, const btBoxShape& box,
                    const btTransform& boxAt, SphereTouch& touch) {
    const btVector3 localFrom = boxAt.invXform(from);
    const btVector3 localWay = (to - from) * boxAt.getBasis();
    const btVector3& half = box.getHalfExtentsWithoutMargin();
    const double margin = box.getMargin();
    const double r = static_cast<double>(radius) + margin;
    V p0, d, e;
    for (int i = 0; i < 3; ++i) {
        p0[i] = localFrom[i];
        d[i] = localWay[i];
        e[i] = half[i];
    }
    auto gap2 = [&](const V& p) {
        double s = 0;
        for (int i = 0; i < 3; ++i) {
            const double out = std::fabs(p[i]) - e[i];
            if (out > 0) s += out * out;
        }
        return s;
    };

    double t = 0;
    if (gap2(p0) > r * r) {
        // Into the box grown by r on every axis, then, where it enters near an edge or a corner, the
        // rounded parts there.
        double lo = 0, hi = 1;
        for (int i = 0; i < 3; ++i) {
            const double ext = e[i] + r;
            if (d[i] == 0) {
                if (std::fabs(p0[i]) > ext) return false;
                continue;
            }
            double a = (-ext - p0[i]) / d[i], b = (ext - p0[i]) / d[i];
            if (a > b) std::swap(a, b);
            lo = std::max(lo, a);
            hi = std::min(hi, b);
            if (lo > hi) return false;
        }
        int outside = 0;
        for (int i = 0; i < 3; ++i) outside += std::fabs(p0[i] + lo * d[i]) > e[i];
        if (outside <= 1) {
            t = lo;
        } else {
            bool found = false;
            double best = 2;
            for (int i = 0; i < 3; ++i) {
                const int j = (i + 1) % 3, k = (i + 2) % 3;
                const int across[2] = {j, k};
                for (int s = 0; s < 4; ++s) {
                    // The edge along axis i at the corner signs s of axes j and k.
                    V o = p0;
                    o[j] -= (s & 1 ? -e[j] : e[j]);
                    o[k] -= (s & 2 ? -e[k] : e[k]);
                    double u;
                    if (firstRoot(o, d, across, 2, r, u) && u < best && std::fabs(p0[i] + u * d[i]) <= e[i])
                        best = u, found = true;
                }
            }
            const int all[3] = {0, 1, 2};
            for (int s = 0; s < 8; ++s) {
                V o = p0;
                for (int i = 0; i < 3; ++i) o[i] -= (s >> i & 1 ? -e[i] : e[i]);
                double u;
                if (firstRoot(o, d, all, 3, r, u) && u < best) best = u, found = true;
            }
            if (!found) return false;
            t = best;
        }
    }

    // The touch: the closest point of the inner box, and off it along the normal by the margin.
    V p, q, n{{0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        p[i] = p0[i] + t * d[i];
        q[i] = std::clamp(p[i], -e[i], e[i]);
    }
    const double len = std::sqrt(gap2(p));
    if (len > 1e-9) {
        for (int i = 0; i < 3; ++i) n[i] = (p[i] - q[i]) / len;
    } else {
        // The centre inside the inner box: out by the nearest face.
        int axis = 0;
        for (int i = 1; i < 3; ++i)
            if (e[i] - std::fabs(p[i]) < e[axis] - std::fabs(p[axis])) axis = i;
        n[axis] = p[axis] < 0 ? -1 : 1;
        q[axis] = n[axis] * e[axis];
    }
    // As Bullet's cast: no touch for a way that does not go into the box there.
    const btVector3 normal(static_cast<btScalar>(n[0]), static_cast<btScalar>(n[1]),
                           static_cast<btScalar>(n[2]));
    if (-localWay.dot(normal) <= SIMD_EPSILON) return false;
    const btVector3 point(static_cast<btScalar>(q[0] + n[0] * margin),
                          static_cast<btScalar>(q[1] + n[1] * margin),
                          static_cast<btScalar>(q[2] + n[2] * margin));
    touch.fraction = static_cast<btScalar>(t);
    touch.normal = boxAt.getBasis() * normal;
    touch.point = boxAt * point;
    return true;
}

bool sweepSphereSphere(const btVector3& from, const btVector3& to, btScalar radius, const btVector3& centre,
                       btScalar otherRadius, SphereTouch& touch) {
    const btVector3 start = from - centre, way = to - from;
    const double r = static_cast<double>(radius) + otherRadius;
    const V o{{start[0], start[1], start[2]}}, d{{way[0], way[1], way[2]}};
    double t = 0;
    if (start.length2() > r * r) {
        const int all[3] = {0, 1, 2};
        if (!firstRoot(o, d, all, 3, r, t)) return false;
    }
    V n;
    double len = 0;
    for (int i = 0; i < 3; ++i) {
        n[i] = o[i] + t * d[i];
        len += n[i] * n[i];
    }
    len = std::sqrt(len);
    if (len < 1e-9) return false;  // one centre on the other: no way out to tell
    const btVector3 normal(static_cast<btScalar>(n[0] / len), static_cast<btScalar>(n[1] / len),
                           static_cast<btScalar>(n[2] / len));
    if (-way.dot(normal) <= SIMD_EPSILON) return false;
    touch.fraction = static_cast<btScalar>(t);
    touch.normal = normal;
    touch.point = centre + normal * otherRadius;
    return true;
}

void sweepAtObject(const btConvexShape* shape, const btTransform& from, const btTransform& to,
                   const btCollisionObject* object, btCollisionWorld::ConvexResultCallback& result) {
    const btCollisionShape* other = object->getCollisionShape();
    const int kind = other->getShapeType();
    if (shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE ||
        (kind != BOX_SHAPE_PROXYTYPE && kind != SPHERE_SHAPE_PROXYTYPE)) {
        auto* o = const_cast<btCollisionObject*>(object);
        btCollisionWorld::objectQuerySingle(shape, from, to, o, o->getCollisionShape(),
                                            o->getWorldTransform(), result, 0.0f);
        return;
    }
    SphereTouch touch;
    const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
    const btTransform& at = object->getWorldTransform();
    const bool touches =
        kind == BOX_SHAPE_PROXYTYPE
            ? sweepSphereBox(from.getOrigin(), to.getOrigin(), radius, *static_cast<const btBoxShape*>(other),
                             at, touch)
            : sweepSphereSphere(from.getOrigin(), to.getOrigin(), radius, at.getOrigin(),
                                static_cast<const btSphereShape*>(other)->getRadius(), touch);
    if (!touches || !(touch.fraction < result.m_closestHitFraction)) return;
    btCollisionWorld::LocalConvexResult hit(object, nullptr, touch.normal, touch.point, touch.fraction);
    result.addSingleResult(hit, true);
}

}  // namespace zibu::rt
