// Rigid-body physics of a world, on the Bullet library: simulation steps, ray casts, collision filtering,
// and the contact and trigger calls to behaviours (the pointer is routed by the frame host).
//
// Per fixed step (frame step 3) Simulate first takes over what game code changed since the last step
// (transforms written, collider and body fields, colliders added or removed), applies the gathered
// forces, steps the simulation, writes the poses of moving bodies back to their transforms and gathers
// which collider pairs began and ended touching. DispatchEvents then calls OnContactBegin/End and
// OnTriggerBegin/End, never from inside the simulation. Calls go to the behaviours of each collider's
// object and, for a part of a body on another object, of the body's object too; inactive objects hear
// nothing. A collider that is disabled or destroyed ends its pairs at once (End calls to the sides that
// had seen the Begin). Solid pairs need a dynamic body on one side, pairs with a trigger a body (dynamic
// or kinematic) on one side.
//
// Queries take over game-side changes once per frame: the first query after a step, after a collider or
// body joined or left, or in a new frame syncs like a step does. A change made after that within the
// same frame is seen from the next frame on, or at once after SyncTransforms.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/data/Ray.h"
#include "engine/math/Mathf.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ColliderFilter.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/TriggerQuery.h"

namespace engine {

class World;
class Collider;
class ForceProvider;
class PhysicsScene;

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Every layer but "ignore raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

class Physics {
public:
    explicit Physics(World& world);
    ~Physics();
    Physics(const Physics&) = delete;
    Physics& operator=(const Physics&) = delete;

    Vector3 gravity{0.0f, -9.81f, 0.0f};

    // The nearest collider along the ray within maxDistance on a layer in layerMask (an infinite
    // distance reaches 1e6 units). A collider the ray starts inside is not hit. The direction need not
    // be unit length; a zero direction hits nothing. Hull colliders (convex meshes) are rounded by a
    // few hundredths at their corners and edges; other shapes are hit exactly.
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Hit);
    bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Mathf::Infinity,
                 uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Hit);
    bool Raycast(const Ray& ray, float maxDistance, RaycastHit& hit,
                 uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Hit) {
        return Raycast(ray.origin, ray.direction, maxDistance, hit, layerMask, triggers);
    }
    // Like Raycast, but passes through every collider that `ignore` says yes to: the nearest collider it
    // says no to, in one nearest-first query however many are passed by. `ignore` is asked only about
    // colliders the ray meets within reach, on the mask's layers.
    bool RaycastIgnoring(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                         ColliderFilter ignore, uint32_t layerMask = kDefaultRaycastLayers,
                         TriggerQuery triggers = TriggerQuery::Hit);
    // Whether anything lies on the segment from start to end; hit is the one nearest to start.
    bool Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit,
                  uint32_t layerMask = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::Hit);
    // Every collider along the ray, nearest first (one hit per collider).
    std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                       float maxDistance = Mathf::Infinity,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       TriggerQuery triggers = TriggerQuery::Hit);

    // Makes a and b pass through each other (no contacts, no trigger calls) until called with false.
    // Kept for as long as both colliders exist, across disabling and enabling.
    void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

    // Per-step force providers (see ForceProvider.h), called in the order added. Adding one twice does
    // nothing; removing one during a step takes effect at once.
    void AddForceProvider(ForceProvider& provider);
    void RemoveForceProvider(ForceProvider& provider);

    // Takes over transform and field changes now rather than at the next step or query.
    void SyncTransforms();

    // Counts of simulated rigid bodies and colliders.
    int bodyCount() const;
    int colliderCount() const;

private:
    friend class World;  // the frame loop drives the steps below
    friend class Collider;
    friend class RigidBody;
    PhysicsScene& scene() { return *scene_; }

    // Frame step 3, once per fixed step, after OnPhysicsStep of all behaviours: the force providers,
    // then the simulation.
    void Simulate(float fixedDelta);
    // Frame step 3: contact and trigger begin/end calls gathered by the last Simulate.
    void DispatchEvents();
    // Frame step 3, before the first fixed step of a frame and after the last one: interpolated bodies'
    // transforms to their simulated poses, and back between their last two poses (`alpha` of a step
    // past the earlier one).
    void BeginSteps();
    void EndSteps(float alpha);

    void RunForceProviders(float fixedDelta);

    World& world_;
    std::unique_ptr<PhysicsScene> scene_;
    std::vector<ForceProvider*> forceProviders_;  // null where one was removed during a step
    bool inForceProviders_ = false;
};

}  // namespace engine
