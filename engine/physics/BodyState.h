// What physics keeps for one simulated rigid body (internal to engine/physics): the Bullet body, the
// parts of its shape, where its centre of mass sits, and the forces gathered for the next step.
#pragma once
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

class RigidBody;
class Transform;
class PhysicsScene;
struct ColliderState;

struct BodyState {
    RigidBody* rb = nullptr;
    Transform* transform = nullptr;
    PhysicsScene* scene = nullptr;
    uint64_t serial = 0;
    size_t slot = 0;

    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    btEmptyShape empty;
    bool inWorld = false;
    bool usesCompound = false;           // else the shape is parts[0]'s (or empty)
    std::vector<ColliderState*> solids;  // attached solid colliders
    std::vector<ColliderState*> parts;   // the solids with a shape, as built; compound child i is parts[i]
    std::vector<ColliderState*> triggers;

    // The Bullet frame (centre of mass, shape axes) relative to the object's frame, and its inverse.
    btTransform offset = btTransform::getIdentity();
    btTransform offsetInverse = btTransform::getIdentity();
    bool offsetIdentity = true;
    Vector3 centerOfMass;  // object-local

    // As applied; compared with the component at each sync.
    float mass = 0;
    bool kinematic = false;
    int32_t constraints = 0;
    bool automaticCenterOfMass = true;
    Vector3 customCenterOfMass;
    Vector3 scale{1, 1, 1};
    uint64_t poseKey = 0;
    bool shapeDirty = true;

    // Gathered for the next step.
    Vector3 force, acceleration, impulse, velocityChange;
    Vector3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
    bool hasForces = false;
    bool activeInStep = false;  // awake when the last step began (its pose is written back)
    Vector3 stepVelocity;       // linear velocity entering the last step, for contact reports
};

}  // namespace engine
