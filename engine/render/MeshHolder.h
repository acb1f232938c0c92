// Holds the mesh a renderer on the same object draws: a shared mesh, or an own copy made on first
// access through mesh().
#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/data/Mesh.h"

namespace engine {

class MeshHolder : public Component {
    KOSMARA_COMPONENT(MeshHolder, Component)

    MeshHolder() = default;
    // Destroys the own copy it made (an asset of the world).
    ~MeshHolder() override;

    // The mesh as stored; changing it changes every holder that shares it.
    Ref<Mesh> sharedMesh;

    // This holder's own mesh: on first access a copy of the shared mesh replaces it (unless the shared
    // mesh was given through SetMesh, or is already this holder's copy). Empty without a shared mesh.
    // On a template the shared mesh itself is returned.
    Ref<Mesh> mesh();
    // Makes `m` this holder's mesh without copying it.
    void SetMesh(const Ref<Mesh>& m);

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("sharedMesh", sharedMesh, "The mesh the object's renderer draws");
    }

private:
    ObjectId own_;                      // the mesh that mesh() returns without copying
    std::vector<ObjectId> madeCopies_;  // copies this holder made, destroyed with it
};

}  // namespace engine
