// Collider shapes: boxes, spheres and capsules as Bullet primitives, meshes as triangle trees or hulls.
#include "engine/physics/internal/ColliderShapes.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btConvexHullShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <LinearMath/btConvexHullComputer.h>

#include <algorithm>
#include <cmath>

#include "engine/data/Mesh.h"
#include "engine/math/Mathf.h"

namespace engine {
namespace {

// Bullet needs some thickness; rays use the exact sizes.
constexpr float kMinExtent = 1e-4f;
constexpr float kBoxMargin = 0.04f;
// Upper limit on how far a hull's planes are moved inwards, and so on the rounding Bullet adds
// back; small hulls get less.
constexpr float kHullMargin = 0.04f;

Vector3 Abs(const Vector3& v) {
    return Vector3(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z));
}

void BuildBox(ColliderState& s) {
    const Vector3 half = Vector3::Scale(Abs(s.geometry.size), Abs(s.scale)) * 0.5f;
    const btVector3 exact(half.x, half.y, half.z);
    const btVector3 safe(std::max(half.x, kMinExtent), std::max(half.y, kMinExtent),
                         std::max(half.z, kMinExtent));
    btBoxShape& box = s.MakePrimitive<btBoxShape>(safe);
    // The margin sits inside a box's extents; keep it inside thin boxes too.
    box.setMargin(std::min(kBoxMargin, 0.5f * safe[safe.minAxis()]));
    s.ray.kind = RayShape::Kind::Box;
    s.ray.halfExtents = exact;
    s.volume = 8.0f * half.x * half.y * half.z;
}

// A sphere can't stretch, so the largest axis scale wins: radius 0.5 under scale (1, 2, 3) gives
// 1.5.
void BuildSphere(ColliderState& s) {
    const Vector3 a = Abs(s.scale);
    const float r = std::fabs(s.geometry.radius) * std::max({a.x, a.y, a.z});
    s.MakePrimitive<btSphereShape>(std::max(r, kMinExtent));
    s.ray.kind = RayShape::Kind::Sphere;
    s.ray.radius = r;
    s.volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
}

void BuildCapsule(ColliderState& s) {
    const Vector3 a = Abs(s.scale);
    const int axis = std::clamp(s.geometry.direction, 0, 2);
    const float axisScale = a[axis];
    // The modulo picks the two axes across the capsule: for axis 1 these are 2 and 0. The larger
    // scale sets the radius.
    const float sideScale = std::max(a[(axis + 1) % 3], a[(axis + 2) % 3]);
    const float r = std::fabs(s.geometry.radius) * sideScale;
    // The height includes both caps, whereas Bullet takes only the length between the cap centres.
    // Height 2 with radius 0.5 leaves a half length of 0.5, so Bullet gets 1. A height below the
    // diameter gives 0, a plain sphere.
    const float halfLength = std::max(0.0f, std::fabs(s.geometry.height) * axisScale * 0.5f - r);
    const float br = std::max(r, kMinExtent);
    if (axis == 0) {
        s.MakePrimitive<btCapsuleShapeX>(br, 2.0f * halfLength);
    } else if (axis == 2) {
        s.MakePrimitive<btCapsuleShapeZ>(br, 2.0f * halfLength);
    } else {
        s.MakePrimitive<btCapsuleShape>(br, 2.0f * halfLength);
    }
    s.ray.kind = RayShape::Kind::Capsule;
    s.ray.radius = r;
    s.ray.halfLength = halfLength;
    s.ray.axis = axis;
    s.volume = Mathf::PI * r * r * (2.0f * halfLength) + 4.0f / 3.0f * Mathf::PI * r * r * r;
}

// Leaves the collider without a shape when there is no mesh, no vertex or not one full triangle.
// The scale is baked into the points with its sign, so a mirrored object gets a mirrored shape.
void BuildMesh(ColliderState& s, bool convexOnly) {
    const Mesh* mesh = s.geometry.mesh;
    if (!mesh) return;
    const std::vector<Vector3>& vertices = mesh->vertices();
    const std::vector<int32_t>& triangles = mesh->triangles();
    if (vertices.empty() || triangles.size() < 3) return;
    auto data = std::make_unique<MeshShapeData>();
    std::vector<float>& points = data->vertices;
    points.reserve(vertices.size() * 3);
    Vector3 lo = Vector3::positiveInfinity(), hi = Vector3::negativeInfinity();
    for (const Vector3& v : vertices) {
        const Vector3 p = Vector3::Scale(v, s.scale);
        points.push_back(p.x);
        points.push_back(p.y);
        points.push_back(p.z);
        lo = Vector3::Min(lo, p);
        hi = Vector3::Max(hi, p);
    }
    const Vector3 extent = hi - lo;
    // This is the volume of the bounding box, not of the mesh. The floor keeps a flat mesh above
    // zero: 10 by 0 by 10 counts as 0.01.
    s.volume =
        std::max(extent.x, kMinExtent) * std::max(extent.y, kMinExtent) * std::max(extent.z, kMinExtent);
    s.ray.kind = RayShape::Kind::Bullet;
    s.centroid = btVector3((lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, (lo.z + hi.z) * 0.5f);
    // convexOnly overrides the mesh's own setting, since Bullet's triangle trees are meant for
    // ground that doesn't move.
    if (convexOnly || s.geometry.convex) {
        // Bullet rounds a hull by its margin outside the points; the hull computed here is shrunk by
        // that much first, so the surface stays where the mesh is.
        btConvexHullComputer computer;
        // The 0.25 caps the shrink at a quarter of the hull's inner radius: with 0.08 it is 0.02,
        // not 0.04. The margin must therefore be the returned amount, not kHullMargin.
        const float shrink = computer.compute(points.data(), static_cast<int>(3 * sizeof(float)),
                                              static_cast<int>(vertices.size()), kHullMargin, 0.25f);
        std::unique_ptr<btConvexHullShape> hull;
        if (computer.vertices.size() >= 4 && shrink > 0) {
            // The stride is a whole btVector3, which carries a fourth float after x, y and z.
            hull = std::make_unique<btConvexHullShape>(&computer.vertices[0].x(), computer.vertices.size(),
                                                       static_cast<int>(sizeof(btVector3)));
            hull->setMargin(shrink);
        } else {  // flat or tiny: as it is, with a thin rounding
            hull = std::make_unique<btConvexHullShape>(points.data(), static_cast<int>(vertices.size()),
                                                       static_cast<int>(3 * sizeof(float)));
            hull->setMargin(kMinExtent);
        }
        // The hull caches its bounds with the margin included, so they must be worked out again
        // after setMargin.
        hull->recalcLocalAabb();
        points = std::vector<float>();  // the hull keeps its own copy
        data->shape = std::move(hull);
        s.SetMeshShape(std::move(data));
        return;
    }
    // Drops a trailing incomplete triangle: 8 indices become 6.
    data->indices.assign(triangles.begin(), triangles.begin() + static_cast<long>(triangles.size() / 3 * 3));
    // The array only points into data's indices and points, so neither may be resized or freed
    // while the shape lives. Moving the unique_ptr leaves both where they are.
    auto array = std::make_unique<btTriangleIndexVertexArray>(
        static_cast<int>(data->indices.size() / 3), data->indices.data(), static_cast<int>(3 * sizeof(int)),
        static_cast<int>(vertices.size()), points.data(), static_cast<int>(3 * sizeof(float)));
    // The tree is built in this constructor, so the array must already be complete.
    data->shape = std::make_unique<btBvhTriangleMeshShape>(array.get(), true);
    data->meshInterface = std::move(array);
    s.SetMeshShape(std::move(data));
}

}  // namespace

// Clears the results of an earlier build first, so a mesh that yields no shape leaves nothing
// stale behind. The centroid stays zero for the primitives; only meshes set it.
void BuildColliderShape(ColliderState& s, bool convexOnly) {
    s.ResetShape();
    s.ray = RayShape{};
    s.volume = 0;
    s.centroid.setZero();
    switch (s.geometry.kind) {
        case ColliderGeometry::Kind::Box:
            BuildBox(s);
            break;
        case ColliderGeometry::Kind::Sphere:
            BuildSphere(s);
            break;
        case ColliderGeometry::Kind::Capsule:
            BuildCapsule(s);
            break;
        case ColliderGeometry::Kind::Mesh:
            BuildMesh(s, convexOnly);
            break;
    }
    // BodyState::part reads this pointer to get from a compound's child back to its collider, so
    // each rebuilt shape needs it and s must not move while the shape is in use.
    if (s.shape) s.shape->setUserPointer(&s);
}

}  // namespace engine
