// The Bullet side of a world's physics (internal to engine/physics): the Bullet world, the states of
// simulated bodies and colliders, taking over game-side changes, stepping, writing poses back, queries.
//
// Source files by concern: PhysicsScene.cpp (set-up, joining and leaving, ignore pairs),
// PhysicsSceneSync.cpp (game side to Bullet), PhysicsSceneBuild.cpp (centre of mass, shape and
// inertia, flags), PhysicsSceneStep.cpp (forces, step, write-back), PhysicsSceneQueries.cpp (rays).
#pragma once
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ColliderFilter.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/ChunkPool.h"
#include "engine/physics/internal/ColliderState.h"
#include "engine/physics/internal/ContactTracker.h"
#include "engine/physics/internal/GatheredForces.h"
#include "engine/physics/internal/IgnoreSet.h"
#include "engine/physics/internal/InterpolatedBody.h"
#include "engine/physics/internal/PairFilter.h"
#include "engine/physics/internal/PhysicsDispatcher.h"

namespace engine {

class World;
class Physics;
class Collider;
class RigidBody;

class PhysicsScene {
public:
    PhysicsScene(World& world, Physics& physics);
    ~PhysicsScene();
    PhysicsScene(const PhysicsScene&) = delete;
    PhysicsScene& operator=(const PhysicsScene&) = delete;

    // ---- Components joining and leaving (their OnEnable / OnDisable / OnDestroy)
    void AddCollider(Collider& c);
    void RemoveCollider(Collider& c);
    void ForgetCollider(Collider& c);
    void AddBody(RigidBody& rb);
    void RemoveBody(RigidBody& rb);

    // ---- Frame
    // Takes over transforms, fields and membership changes made by game code; before a step (dt > 0)
    // also applies the gathered forces, gravity and drag to the velocities.
    void Sync(float dt = 0);
    // Syncs if anything may have changed since the last sync (a step ran, a new frame began, or
    // colliders came or went); with `everyFrame` false only in the last case.
    void SyncForQuery(bool everyFrame = true);
    void Step(float dt);
    // Before the first step of a frame: interpolated bodies' transforms back to their simulated poses
    // (unless game code moved them since, which the next sync takes over as a teleport).
    void RestoreSimulatedPoses();
    // After the last step of a frame: interpolated bodies' transforms between their last two poses,
    // `alpha` (0 to 1) of the way from the earlier to the later one.
    void Interpolate(float alpha);
    void DispatchEvents() { contacts_.Dispatch(); }

    // ---- Bodies (RigidBody's calls)
    // Moves a body and its transform; `teleport` also clears what a kinematic body would derive as motion.
    void MoveBody(BodyState& b, const Vector3* position, const Quaternion* rotation, bool teleport);
    // What the body was given for the next step so far (an entry made on the first force).
    GatheredForces& ForcesOf(BodyState& b) {
        if (!b.hasForces) {
            b.hasForces = true;
            b.forcesSlot = static_cast<uint32_t>(forces_.size());
            forces_.emplace_back();
        }
        return forces_[b.forcesSlot];
    }

    // ---- Queries
    struct RayHit {
        ColliderState* collider = nullptr;
        float distance = 0;
        btVector3 normal{0, 0, 0};
    };
    // The nearest hit (or, with `all`, every hit) along origin + t * unitDirection, t in [0, maxDistance].
    // With `everyFrame` false it syncs only after colliders or bodies came or went, and otherwise sees
    // poses as of the last sync (consistent, perhaps a frame old). Colliders `ignore` says yes to are
    // passed through.
    bool Raycast(const Vector3& origin, const Vector3& unitDirection, float maxDistance, uint32_t layerMask,
                 TriggerQuery triggers, RayHit& nearest, std::vector<RayHit>* all, bool everyFrame = true,
                 const ColliderFilter* ignore = nullptr);
    RaycastHit MakeHit(const RayHit& h, const Vector3& origin, const Vector3& unitDirection) const;
    struct RayStackEntry {
        const btDbvtNode* node;
        float t;  // where the ray enters the node's box
    };

    // ---- Ignore pairs
    void IgnoreCollision(Collider& a, Collider& b, bool ignore);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
    bool Ignored(const ColliderState& a, const ColliderState& b) const;

    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

private:
    // Membership.
    void MarkDirty(BodyState& b);
    void TakeOut(BodyState& b);
    BodyState* FindBody(Transform& t) const;
    void Attach(ColliderState& c, BodyState* body);
    void Detach(ColliderState& c);
    void Reattach(ColliderState& c);
    void RemoveOwnObject(ColliderState& c);
    void AddOwnObject(ColliderState& c);
    void CollectColliders(Transform& t, const BodyState* self, std::vector<ColliderState*>& out) const;

    // Sync.
    void SyncBody(BodyState& b);
    void SyncCollider(ColliderState& c);
    void PlaceOwnObject(ColliderState& c);
    btTransform ObjectPose(const BodyState& b) const;
    void BuildBody(BodyState& b);
    void ApplyForces(BodyState& b, float dt);
    void ClearForces(BodyState& b) { b.hasForces = false; }  // its entry goes when the list empties
    void WriteBack();
    void SetInterpolated(BodyState& b, bool on);
    // A body moved by game code gets its broadphase box at the next query, or from the step, which
    // refreshes every awake body's box anyway; not at each move.
    void MarkBoxStale(BodyState& b);
    // Refreshes the boxes of moved bodies (all of them, or with `asleepOnly` those the step leaves alone).
    void RefreshStaleBoxes(bool asleepOnly);

    World& world_;
    Physics& physics_;
    IgnoreSet ignores_;  // before the dispatcher, which reads it

    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<PhysicsDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world3d_;
    PairFilter pairFilter_;

    ChunkPool<BodyState> bodyPool_;
    ChunkPool<ColliderState> colliderPool_;
    std::vector<BodyState*> bodies_;
    std::vector<ColliderState*> colliders_;
    std::vector<InterpolatedBody> interpolated_;  // bodies with interpolation on, in no order
    std::vector<GatheredForces> forces_;          // of bodies with hasForces, emptied at each step
    btEmptyShape emptyShape_;                     // the shape of every body without solid parts
    std::vector<BodyState*> dirtyBodies_;         // to rebuild at the next sync, in the order they changed
    std::vector<BodyState*> staleBoxes_;   // moved since their broadphase box was refreshed, in move order
    std::vector<RayStackEntry> rayStack_;  // scratch of ray casts
    std::vector<ColliderState*> parts_;    // scratch of body builds
    int addedObjects_ = 0;                 // to the broadphase since its trees were last rebuilt
    uint64_t nextSerial_ = 1;
    ContactTracker contacts_;

    // Query syncing: a query syncs once after each step or membership change.
    bool dirty_ = true;        // a step ran or something came or went since the last sync
    bool membership_ = true;   // colliders or bodies came or went since the last sync
    bool aabbsStale_ = false;  // bodies moved by a step since the broadphase boxes were refreshed
    uint64_t syncedFrame_ = ~0ull;
};

}  // namespace engine
