// The shape a collider's fields describe, in the collider's own unscaled local space. Physics compares
// it with what it built at each step, so field writes take effect at the next step or ray cast.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/core/ObjectId.h"
#include "engine/math/Vector3.h"

namespace engine {

class Mesh;

struct ColliderGeometry {
    enum class Kind : uint8_t { Box, Sphere, Capsule, Mesh };

    // The kind and the primitives' numbers first, together: physics compares them at every sync.
    Kind kind = Kind::Box;
    bool convex = false;
    Vector3 center;                  // box, sphere, capsule
    Vector3 size{1.0f, 1.0f, 1.0f};  // box edge lengths
    float radius = 0.5f;             // sphere, capsule
    float height = 2.0f;             // capsule, end caps included
    int direction = 1;               // capsule axis: 0 x, 1 y, 2 z
    // Mesh: the asset and the identity and version of its current data.
    const Mesh* mesh = nullptr;
    ObjectId meshId;
    const void* meshVertices = nullptr;
    size_t meshVertexCount = 0;
    const void* meshTriangles = nullptr;
    size_t meshTriangleCount = 0;
    uint64_t meshVersion = 0;  // Mesh::version(): in-place edits of the data count too

    friend bool operator==(const ColliderGeometry& a, const ColliderGeometry& b) {
        return a.kind == b.kind && a.center == b.center && a.size == b.size && a.radius == b.radius &&
               a.height == b.height && a.direction == b.direction && a.meshId == b.meshId &&
               a.meshVertices == b.meshVertices && a.meshVertexCount == b.meshVertexCount &&
               a.meshTriangles == b.meshTriangles && a.meshTriangleCount == b.meshTriangleCount &&
               a.meshVersion == b.meshVersion && a.convex == b.convex;
    }
};

}  // namespace engine
