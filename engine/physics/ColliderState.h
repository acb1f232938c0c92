// What physics keeps for one simulated collider (internal to engine/physics): the Bullet shape built
// from its fields and world scale, where it sits, and what it belongs to.
#pragma once
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/RayShape.h"

namespace engine {

class Collider;
class Transform;
class PhysicsScene;
struct BodyState;

struct ColliderState {
    Collider* collider = nullptr;    // the component; the state lives only while it is enabled
    Transform* transform = nullptr;  // the collider's transform
    PhysicsScene* scene = nullptr;
    uint64_t serial = 0;  // creation order: stable identity and ordering of pairs
    size_t slot = 0;      // index in the scene's collider list

    // What it belongs to. An attached solid collider is a part of its body's shape; static colliders
    // and triggers have their own collision object.
    BodyState* body = nullptr;
    bool trigger = false;
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;

    // As built; compared with the component at each sync.
    ColliderGeometry geometry;
    Vector3 scale{1, 1, 1};
    uint64_t poseKey = 0;  // static: pose of the chain to the root; attached: of the chain up to the body
    bool needsBuild = true;
    bool needsPlace = true;

    std::unique_ptr<btCollisionShape> shape;  // null when the fields give no shape (an empty mesh)
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::vector<float> meshVertices;
    std::vector<int> meshIndices;
    RayShape ray;
    float volume = 0;

    // Pose of the shape: relative to the body object's frame (attached) or in the world (static).
    btTransform local = btTransform::getIdentity();

    bool hasIgnores = false;  // some IgnoreCollision pair names this collider
};

}  // namespace engine
