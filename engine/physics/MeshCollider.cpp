// A mesh collider's geometry: the asset and the identity and version of its current data.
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
        g.meshVersion = m->version();
    }
    return g;
}

}  // namespace engine
