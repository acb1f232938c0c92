// A collider shaped like a mesh asset's triangles. Static or kinematic ones use the triangles as they are;
// on a moving (dynamic) body, or with `convex` set, the convex hull of the vertices is used.
#pragma once
#include "engine/core/Ref.h"
#include "engine/data/Mesh.h"
#include "engine/physics/Collider.h"

namespace engine {

class MeshCollider : public Collider {
    KOSMARA_COMPONENT(MeshCollider, Collider)

    Ref<Mesh> sharedMesh;
    bool convex = false;

    ColliderGeometry Geometry() const override;
    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("sharedMesh", sharedMesh, "The mesh whose triangles make the shape");
        f("convex", convex, "Uses the mesh's convex hull (needed on moving bodies) instead of its triangles");
    }
};

}  // namespace engine
