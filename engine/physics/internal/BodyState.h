// What physics keeps for one simulated rigid body (internal to engine/physics): the Bullet body, the
// parts of its shape and where its centre of mass sits. Gathered forces and interpolation poses, which
// few bodies have at a time, are in the scene's lists.
#pragma once
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/physics/internal/ColliderList.h"

namespace engine {

class RigidBody;
class Transform;
class PhysicsScene;
struct ColliderState;

// Aligned so that what every step reads sits in the first cache lines, before the Bullet body.
struct alignas(64) BodyState {
    RigidBody* rb = nullptr;
    Transform* transform = nullptr;
    btRigidBody* body = nullptr;  // in bodyStorage, once built
    PhysicsScene* scene = nullptr;
    uint64_t poseKey = 0;
    bool inWorld = false;
    bool shapeDirty = true;
    bool kinematic = false;
    bool offsetIdentity = true;
    bool usesCompound = false;  // else the shape is onlyPart's (or empty)
    bool hasForces = false;     // has an entry in the scene's list of gathered forces
    bool forced = false;        // the forces of this step are in
    bool activeInStep = false;  // awake when the last step began (its pose is written back)
    bool queued = false;        // in the scene's list of bodies to rebuild
    bool boxStale = false;      // moved by game code: in the scene's list of broadphase boxes to refresh
    // Interpolated bodies: whether their poses in the scene's list are known yet.
    bool interpolate = false;
    bool hasPoses = false;
    // Copied at each sync, read by the step.
    bool useGravity = true;
    float drag = 0, angularDrag = 0, maxAngularVelocity = 0;
    int32_t constraints = 0;
    uint32_t forcesSlot = 0;  // while hasForces
    Vector3 stepVelocity;     // linear velocity entering the last step, for contact reports
    ColliderList triggers;    // attached triggers, placed after each step
    // As applied; compared with the component at each sync.
    float mass = 0;
    bool automaticCenterOfMass = true;

    // The Bullet body lives here, next to what the step reads with it.
    alignas(btRigidBody) unsigned char bodyStorage[sizeof(btRigidBody)];

    uint64_t serial = 0;
    size_t slot = 0;
    std::unique_ptr<btCompoundShape> compound;
    ColliderState* onlyPart = nullptr;  // the part whose shape Bullet uses as it is, without a compound
    ColliderList solids;                // attached solid colliders

    // The Bullet frame (centre of mass, shape axes) relative to the object's frame.
    btTransform offset = btTransform::getIdentity();
    Vector3 centerOfMass;         // object-local
    Vector3 customCenterOfMass;   // as applied
    Vector3 scale{1, 1, 1};       // as applied
    size_t interpolatedSlot = 0;  // in the scene's list of interpolated bodies

    BodyState() = default;
    BodyState(const BodyState&) = delete;
    BodyState& operator=(const BodyState&) = delete;
    ~BodyState() {
        if (body) body->~btRigidBody();
    }
    // The solids with a shape, as built, in creation order: compound child i is part i.
    size_t partCount() const {
        return usesCompound ? static_cast<size_t>(compound->getNumChildShapes()) : (onlyPart ? 1 : 0);
    }
    ColliderState* part(size_t i) const {
        if (!usesCompound) return onlyPart;
        return static_cast<ColliderState*>(compound->getChildShape(static_cast<int>(i))->getUserPointer());
    }
    btRigidBody& MakeBody(const btRigidBody::btRigidBodyConstructionInfo& info) {
        body = new (bodyStorage) btRigidBody(info);
        return *body;
    }
};

}  // namespace engine
