// Registration of the physics folder's component types.
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace engine {

void RegisterPhysicsTypes(TypeRegistry& r) {
    r.Register<RigidBody>("RigidBody")
        .Method("WakeUp", &RigidBody::WakeUp)
        .Method("Sleep", &RigidBody::Sleep);
    // A requirement on the abstract collider adds a box.
    r.Register<Collider>("Collider").AddedWhenRequired<BoxCollider>();
    r.Register<BoxCollider>("BoxCollider");
    r.Register<SphereCollider>("SphereCollider");
    r.Register<CapsuleCollider>("CapsuleCollider");
    r.Register<MeshCollider>("MeshCollider");
    r.Register<WheelCollider>("WheelCollider");
}

}  // namespace engine
