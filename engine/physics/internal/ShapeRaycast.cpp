// Analytic ray tests: a quadratic for spheres and the capsule's side, slabs for boxes.
#include "engine/physics/internal/ShapeRaycast.h"

#include <cmath>
#include <limits>

namespace engine {

bool RaySphere(const btVector3& o, const btVector3& d, float radius, float& t, btVector3& normal) {
    // |o + t d|^2 = r^2 with |d| = 1: t^2 + 2 b t + c = 0.
    if (!(radius > 0)) return false;
    const float c = o.dot(o) - radius * radius;
    if (c <= 0) return false;  // starts inside (or on) the sphere
    const float b = o.dot(d);
    if (b >= 0) return false;  // centre behind the origin
    const float disc = b * b - c;
    if (disc < 0) return false;
    t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    normal = (o + d * t) / radius;
    normal.normalize();
    return true;
}

bool RayBox(const btVector3& o, const btVector3& d, const btVector3& h, float& t, btVector3& normal) {
    if (std::fabs(o.x()) <= h.x() && std::fabs(o.y()) <= h.y() && std::fabs(o.z()) <= h.z()) return false;
    float tNear = -std::numeric_limits<float>::infinity();
    float tFar = std::numeric_limits<float>::infinity();
    int nearAxis = -1;
    float nearSign = 0;
    for (int i = 0; i < 3; ++i) {
        if (d[i] == 0) {
            if (o[i] < -h[i] || o[i] > h[i]) return false;
            continue;
        }
        const float inv = 1.0f / d[i];
        float t0 = (-h[i] - o[i]) * inv;
        float t1 = (h[i] - o[i]) * inv;
        float sign = -1;  // entering through the -h face
        if (t0 > t1) {
            std::swap(t0, t1);
            sign = 1;
        }
        if (t0 > tNear) {
            tNear = t0;
            nearAxis = i;
            nearSign = sign;
        }
        if (t1 < tFar) tFar = t1;
        if (tNear > tFar || tFar < 0) return false;
    }
    if (nearAxis < 0 || tNear < 0) return false;
    t = tNear;
    normal.setZero();
    normal[nearAxis] = nearSign;
    return true;
}

bool RayCapsule(const btVector3& o, const btVector3& d, float radius, float halfLength, int axis, float& t,
                btVector3& normal) {
    if (!(radius > 0)) return false;
    // Inside: closer to the core segment than the radius.
    const float along = std::fmax(-halfLength, std::fmin(halfLength, o[axis]));
    btVector3 core(0, 0, 0);
    core[axis] = along;
    if ((o - core).length2() <= radius * radius) return false;

    bool found = false;
    float best = std::numeric_limits<float>::infinity();
    // The side: the infinite cylinder, where the hit lies between the end caps.
    btVector3 op = o, dp = d;
    op[axis] = 0;
    dp[axis] = 0;
    const float a = dp.length2();
    if (a > 1e-12f) {
        const float b = op.dot(dp);
        const float c = op.length2() - radius * radius;
        const float disc = b * b - a * c;
        if (disc >= 0) {
            const float ts = (-b - std::sqrt(disc)) / a;
            const float y = o[axis] + ts * d[axis];
            if (ts >= 0 && y >= -halfLength && y <= halfLength) {
                best = ts;
                normal = (op + dp * ts) / radius;
                found = true;
            }
        }
    }
    // The end caps, as spheres.
    for (int end = -1; end <= 1; end += 2) {
        btVector3 centre(0, 0, 0);
        centre[axis] = end * halfLength;
        float tc;
        btVector3 nc;
        if (RaySphere(o - centre, d, radius, tc, nc) && tc < best) {
            // Only the outer half of the sphere belongs to the capsule.
            const float y = o[axis] + tc * d[axis];
            if (end * (y - centre[axis]) >= 0) {
                best = tc;
                normal = nc;
                found = true;
            }
        }
    }
    if (!found) return false;
    t = best;
    normal.normalize();
    return true;
}

bool RayPrimitive(const RayShape& shape, const btVector3& o, const btVector3& d, float& t,
                  btVector3& normal) {
    switch (shape.kind) {
        case RayShape::Kind::Box:
            return RayBox(o, d, shape.halfExtents, t, normal);
        case RayShape::Kind::Sphere:
            return RaySphere(o, d, shape.radius, t, normal);
        case RayShape::Kind::Capsule:
            return RayCapsule(o, d, shape.radius, shape.halfLength, shape.axis, t, normal);
        default:
            return false;
    }
}

}  // namespace engine
