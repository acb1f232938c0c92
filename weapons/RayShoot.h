// An instant-hit shot for the kit's launchers: one ray along its nose on its first frame, damage by
// message to what it hits, an optional explosion at the end point, and a beam that retracts toward its
// far end until the shot is removed.
//
// The launcher sets Owner and TargetTags right after creating the shot, before its first frame. The
// ray is not filtered by the target tags (a friendly craft in the line of fire is hit too), but the
// owner's own hierarchy is never hit or collided with.
#pragma once
#include <cstdint>

#include "engine/Engine.h"
#include "kit/DamageBase.h"

namespace engine {
class LineRenderer;
struct RaycastHit;
}  // namespace engine

class RayShoot : public DamageBase {
    KOSMARA_COMPONENT(RayShoot, DamageBase)

    int32_t Range = 10000;
    // End point of the shot: the hit point, or the ray's end when nothing is hit.
    engine::Vector3 AimPoint;
    engine::Ref<engine::SceneObject> Explosion;  // template; optional
    float LifeTime = 1;
    engine::Ref<engine::LineRenderer> Trail;  // the visible beam; optional

protected:
    void OnStart() override;
    // Moves the beam's tail half of the remaining way to its far end.
    void OnUpdate() override;

public:
    const engine::Vector3& tail() const { return startPosition; }

    void Fields(engine::FieldVisitor& f) override;

private:
    void IgnoreOwnerCollisions();

    engine::Vector3 startPosition;
};
