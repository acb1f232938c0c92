// Damage base: owner checks and target tags.
#include "kit/DamageBase.h"

#include "engine/core/Transform.h"

bool DamageBase::IsOwnerPart(const engine::Transform& t) const {
    engine::SceneObject* owner = Owner.get();
    return owner && t.IsChildOf(owner->transform());
}

bool DamageBase::IsTarget(const engine::SceneObject& object) const {
    for (const std::string& tag : TargetTags)
        if (object.CompareTag(tag)) return true;
    return false;
}

void DamageBase::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Owner", Owner);
    f("Damage", Damage);
    f("TargetTags", TargetTags);
}
