// Damage base: owner checks and target tags.
#include "kit/DamageBase.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"

// Tells the shots built on it what belongs to the shooter and what they may damage. Ownership is
// read from the transform hierarchy below Owner at each call, so a new Owner counts from the next
// call and an empty one makes nothing an owner part.
bool DamageBase::IsOwnerPart(const engine::Transform& t) const {
    engine::SceneObject* owner = Owner.get();
    return owner && t.IsChildOf(owner->transform());
}

bool DamageBase::RaycastPastOwner(const engine::Vector3& origin, const engine::Vector3& direction,
                                  float length, engine::RaycastHit& hit) const {
    const engine::Transform& self = transform();
    const engine::SceneObject* owner = Owner.get();
    // Null without an owner; the ray then skips only the shot's own subtree.
    const engine::Transform* ownerRoot = owner ? &owner->transform() : nullptr;
    auto skip = [&](const engine::Collider& c) {
        const engine::Transform& t = c.transform();
        return t.IsChildOf(self) || (ownerRoot && t.IsChildOf(*ownerRoot));
    };
    // Only the owner's own subtree: craft placed by a mission share the mission's root, and those must
    // stay hittable.
    return world().physics().RaycastIgnoring(origin, direction, length, hit, skip);
}

bool DamageBase::IsTarget(const engine::SceneObject& object) const {
    // One matching tag is enough, and an empty list makes nothing a target.
    for (const std::string& tag : TargetTags)
        if (object.CompareTag(tag)) return true;
    return false;
}

void DamageBase::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Owner", Owner, "The craft credited with the hit; its own parts are never hit");
    f("Damage", Damage, "Hit points taken from what it hits");
    f("TargetTags", TargetTags, "Tags of the objects it may damage");
}
