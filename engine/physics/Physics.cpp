// The physics service: forwards to the Bullet side.
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/World.h"
#include "engine/physics/ForceProvider.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace engine {

// Puts a thin layer over one PhysicsScene, which does the collision and simulation work, and adds
// argument handling for ray queries and a list of force providers. Ray queries normalize their
// direction, ask the scene for a RayHit and have it turned into a RaycastHit. Simulate lets the
// providers add their forces, then steps the scene. Providers are held as plain pointers, so each
// must be removed before it is destroyed.
Physics::Physics(World& world) : world_(world), scene_(std::make_unique<PhysicsScene>(world, *this)) {}

Physics::~Physics() = default;

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, RaycastHit& hit,
                      uint32_t layerMask, TriggerQuery triggers) {
    const Vector3 d = direction.Normalized();
    // A direction that normalizes to zero counts as a miss. The caller's hit is written only after
    // the scene reports one, so a miss leaves it as it was.
    if (d == Vector3::zero()) return false;
    PhysicsScene::RayHit h;
    if (!scene_->Raycast(origin, d, maxDistance, layerMask, triggers, h, nullptr)) return false;
    hit = scene_->MakeHit(h, origin, d);
    return true;
}

bool Physics::RaycastIgnoring(const Vector3& origin, const Vector3& direction, float maxDistance,
                              RaycastHit& hit, ColliderFilter ignore, uint32_t layerMask,
                              TriggerQuery triggers) {
    const Vector3 d = direction.Normalized();
    if (d == Vector3::zero()) return false;
    PhysicsScene::RayHit h;
    // The filter is passed by address, which stays valid because ignore lives until this call
    // returns.
    if (!scene_->Raycast(origin, d, maxDistance, layerMask, triggers, h, nullptr, true, &ignore))
        return false;
    hit = scene_->MakeHit(h, origin, d);
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      TriggerQuery triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, maxDistance, hit, layerMask, triggers);
}

bool Physics::Linecast(const Vector3& start, const Vector3& end, RaycastHit& hit, uint32_t layerMask,
                       TriggerQuery triggers) {
    const Vector3 d = end - start;
    // Raycast normalizes d itself, so the raw difference also supplies the length: from (0,0,0) to
    // (0,0,5) it casts along (0,0,1) for at most 5. Equal points give a zero direction and return
    // false.
    return Raycast(start, d, d.Magnitude(), hit, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance, uint32_t layerMask, TriggerQuery triggers) {
    std::vector<RaycastHit> out;
    const Vector3 d = direction.Normalized();
    if (d == Vector3::zero()) return out;
    std::vector<PhysicsScene::RayHit> hits;
    PhysicsScene::RayHit nearest;
    scene_->Raycast(origin, d, maxDistance, layerMask, triggers, nearest, &hits);
    out.reserve(hits.size());
    for (const PhysicsScene::RayHit& h : hits)
        out.push_back(scene_->MakeHit(h, origin, d));
    return out;
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    scene_->IgnoreCollision(a, b, ignore);
}

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) const {
    return scene_->GetIgnoreCollision(a, b);
}

void Physics::SyncTransforms() {
    scene_->Sync();
}

void Physics::AddForceProvider(ForceProvider& provider) {
    // Adding a provider again keeps its single entry and its place, so its forces are not applied
    // twice in a step.
    if (std::find(forceProviders_.begin(), forceProviders_.end(), &provider) != forceProviders_.end()) return;
    forceProviders_.push_back(&provider);
}

void Physics::RemoveForceProvider(ForceProvider& provider) {
    auto it = std::find(forceProviders_.begin(), forceProviders_.end(), &provider);
    if (it == forceProviders_.end()) return;
    // Erasing during the pass would shift later entries down and make the loop in
    // RunForceProviders skip one; a null keeps the indexes steady.
    if (inForceProviders_)
        *it = nullptr;  // compacted when the pass ends
    else
        forceProviders_.erase(it);
}

void Physics::RunForceProviders(float fixedDelta) {
    inForceProviders_ = true;
    const size_t n = forceProviders_.size();  // one added during the pass joins from the next step
    // Goes by index because a provider may add another during its call, and that push_back can
    // reallocate the vector and invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        ForceProvider* p = forceProviders_[i];
        if (!p) continue;
        try {
            p->ApplyStepForces(fixedDelta);
        } catch (const std::exception& e) {
            world_.log().Error(p->ForceProviderName() + ".ApplyStepForces failed: " + e.what());
        } catch (...) {
            world_.log().Error(p->ForceProviderName() + ".ApplyStepForces failed: unknown exception");
        }
    }
    inForceProviders_ = false;
    std::erase(forceProviders_, nullptr);
}

void Physics::Simulate(float fixedDelta) {
    // Providers run before Step so that the forces they add count in this step, not the next.
    if (!forceProviders_.empty()) RunForceProviders(fixedDelta);
    scene_->Step(fixedDelta);
}

void Physics::BeginSteps() {
    scene_->RestoreSimulatedPoses();
}

void Physics::EndSteps(float alpha) {
    scene_->Interpolate(alpha);
}

void Physics::DispatchEvents() {
    scene_->DispatchEvents();
}

int Physics::bodyCount() const {
    return scene_->bodyCount();
}

int Physics::colliderCount() const {
    return scene_->colliderCount();
}

}  // namespace engine
