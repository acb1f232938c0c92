// A mesh collider's geometry: the asset and the identity of its current vertex and index data.
#include "engine/physics/MeshCollider.h"

namespace engine {

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.kind = ColliderGeometry::Kind::Mesh;
    g.convex = convex;
    if (const Mesh* m = sharedMesh.get()) {
        g.mesh = m;
        g.meshId = m->id();
        g.meshVertices = m->vertices().data();
        g.meshVertexCount = m->vertices().size();
        g.meshTriangles = m->triangles().data();
        g.meshTriangleCount = m->triangles().size();
    }
    return g;
}

}  // namespace engine
