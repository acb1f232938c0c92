// What physics keeps for one simulated collider (internal to engine/physics): the Bullet shape built
// from its fields and world scale, where it sits, and what it belongs to.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/internal/MeshShapeData.h"
#include "engine/physics/internal/RayShape.h"

namespace engine {

class Collider;
class Transform;
class PhysicsScene;
struct BodyState;

// Aligned so that what every sync reads sits in the first cache line.
struct alignas(64) ColliderState {
    Collider* collider = nullptr;    // the component; the state lives only while it is enabled
    Transform* transform = nullptr;  // the collider's transform
    // What it belongs to. An attached solid collider is a part of its body's shape; static colliders
    // and triggers have their own collision object.
    BodyState* body = nullptr;
    bool onBodyObject = false;  // attached, and on the body's own object
    bool trigger = false;
    bool needsBuild = true;
    bool needsPlace = true;
    bool objectInWorld = false;
    bool hasIgnores = false;  // some IgnoreCollision pair names this collider
    // As built; compared with the component at each sync.
    ColliderGeometry geometry;
    uint64_t poseKey = 0;  // static: pose of the chain to the root; attached: of the chain up to the body
    uint64_t reparentsSeen = 0;  // Transform::reparentCount() when the body it belongs to was last found

    PhysicsScene* scene = nullptr;
    uint64_t serial = 0;  // creation order: stable identity and ordering of pairs
    size_t slot = 0;      // index in the scene's collider list
    Vector3 scale{1, 1, 1};
    std::unique_ptr<btCollisionObject> object;
    // Null when the fields give no shape (an empty mesh). Primitives live in shapeStorage, meshes and
    // hulls in meshShape.
    btCollisionShape* shape = nullptr;
    std::unique_ptr<MeshShapeData> meshShape;
    RayShape ray;
    float volume = 0;
    btVector3 centroid{0, 0, 0};  // middle of the shape in its own frame (meshes need not be centred)

    // Pose of the shape: relative to the body object's frame (attached) or in the world (static).
    btTransform local = btTransform::getIdentity();

    static constexpr size_t kPrimitiveSize =
        std::max({sizeof(btBoxShape), sizeof(btSphereShape), sizeof(btCapsuleShape), sizeof(btCapsuleShapeX),
                  sizeof(btCapsuleShapeZ)});
    alignas(16) unsigned char shapeStorage[kPrimitiveSize];

    ColliderState() = default;
    ColliderState(const ColliderState&) = delete;
    ColliderState& operator=(const ColliderState&) = delete;
    ~ColliderState() {
        object.reset();
        ResetShape();  // before the mesh data it refers to
    }
    template <class S, class... Args>
    S& MakePrimitive(Args&&... args) {
        static_assert(sizeof(S) <= kPrimitiveSize && alignof(S) <= 16);
        ResetShape();
        S* s = new (shapeStorage) S(std::forward<Args>(args)...);
        shape = s;
        return *s;
    }
    void SetMeshShape(std::unique_ptr<MeshShapeData> data) {
        ResetShape();
        meshShape = std::move(data);
        shape = meshShape->shape.get();
    }
    void ResetShape() {
        if (shape && !meshShape) shape->~btCollisionShape();
        shape = nullptr;
        meshShape.reset();
    }
};

}  // namespace engine
