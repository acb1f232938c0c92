// Own mesh copies of a mesh holder.
#include "engine/render/MeshHolder.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

// Gives a holder its own mesh copy, tracked by id, and destroys the copies it made along with it.
MeshHolder::~MeshHolder() {
    if (!InWorld()) return;
    for (ObjectId id : madeCopies_)
        if (Object* copy = ObjectTable::Resolve(id)) world().DestroyImmediate(copy);
}

Ref<Mesh> MeshHolder::mesh() {
    Mesh* shared = sharedMesh.get();
    if (!shared) return {};
    if (shared->id() == own_ || !InWorld()) return sharedMesh;
    Mesh& copy = world().CreateAsset<Mesh>(*shared);
    madeCopies_.push_back(copy.id());
    // Assigning another mesh straight to sharedMesh later no longer matches this id, so the next
    // mesh() copies again.
    own_ = copy.id();
    sharedMesh = Ref<Mesh>(copy);
    return sharedMesh;
}

void MeshHolder::SetMesh(const Ref<Mesh>& m) {
    sharedMesh = m;
    own_ = m.id();
}

}  // namespace engine
