// The Bullet shape of a mesh collider and the data it refers to (internal to engine/physics), kept apart
// from the collider's state so that primitive colliders carry none of it.
#pragma once
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/CollisionShapes/btStridingMeshInterface.h>

#include <memory>
#include <vector>

namespace engine {

struct MeshShapeData {
    // Declared in the order they depend on each other, so the shape goes first.
    std::vector<float> vertices;  // scaled, x y z each
    std::vector<int> indices;
    std::unique_ptr<btStridingMeshInterface> meshInterface;
    std::unique_ptr<btCollisionShape> shape;
};

}  // namespace engine
