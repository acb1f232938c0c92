// Kit missile: target choice within a cone and a bounded turn toward it.
#include "kit/KitMissile.h"

#include <limits>

#include "engine/core/World.h"
#include "kit/TargetIndex.h"

// Turns a projectile toward a chosen target by a bounded angle before the base class casts and
// moves it. Steer keeps the current target while InCone accepts it; otherwise FindTarget picks the
// nearest candidate over all tags. Both rely on InCone, so finding and keeping obey the same
// range, owner and angle tests.
bool KitMissile::InCone(const engine::SceneObject& candidate, float& distance) const {
    const engine::Transform& t = transform();
    const engine::Vector3 to = candidate.transform().position() - t.position();
    distance = to.Magnitude();
    // At distance zero there is no direction to measure an angle from.
    if (distance > SeekRange || distance <= 0) return false;
    if (IsOwnerPart(candidate.transform())) return false;
    return engine::Vector3::Angle(t.forward(), to) <= SeekAngle;
}

engine::SceneObject* KitMissile::FindTarget() const {
    engine::SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    TargetIndex& targets = TargetIndex::Of(world());
    const engine::Vector3 here = transform().position();
    for (const std::string& tag : TargetTags)
        targets.ForEachWithin(tag, here, SeekRange, [&](engine::SceneObject& o, const engine::Vector3&) {
            float d = 0;
            // InCone fills d before it is compared; on equal distances the first one found stays.
            if (InCone(o, d) && d < bestDistance) {
                best = &o;
                bestDistance = d;
            }
        });
    return best;
}

void KitMissile::Steer(float dt) {
    float distance = 0;
    engine::SceneObject* target = Target.get();
    // Tags are not checked here, so a preset target may carry any tag, but it is dropped once
    // outside the cone.
    if (target && !(target->activeInHierarchy() && InCone(*target, distance))) {
        target = nullptr;
        Target = nullptr;
    }
    // Runs down while a target is held too, so a target lost after a long chase is replaced in the
    // same frame.
    nextSeek_ -= dt;
    if (!target && nextSeek_ <= 0) {
        nextSeek_ = SeekInterval;
        target = FindTarget();
        Target = target;
    }
    if (!target) return;
    engine::Transform& t = transform();
    const engine::Vector3 to = target->transform().position() - t.position();
    const engine::Quaternion want = engine::Quaternion::LookRotation(to, t.up());
    // At 90 degrees per second and a 0.02 s frame the turn is at most 1.8 degrees.
    t.SetRotation(engine::Quaternion::RotateTowards(t.rotation(), want, TurnSpeed * dt));
}

void KitMissile::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TurnSpeed", TurnSpeed, "Fastest turn toward the target, degrees per second");
    f("SeekAngle", SeekAngle, "Half-angle of the cone in which it finds and keeps targets, degrees");
    f("SeekRange", SeekRange, "Farthest target it finds or keeps, m");
    f("SeekInterval", SeekInterval, "Seconds between searches while it has no target");
    f("Target", Target, "Object it steers at; may be preset, found when unset");
}
