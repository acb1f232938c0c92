// Base of everything that deals damage (bullets, missiles, ray shots, blasts): owner, damage, target tags.
//
// A WeaponLauncher sets Owner and TargetTags right after it creates the shot, before the shot's first
// frame, so OnStart already sees them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "kit/DamagePackage.h"

namespace engine {
struct RaycastHit;
}

class DamageBase : public engine::Behaviour {
    KOSMARA_COMPONENT(DamageBase, engine::Behaviour)

    engine::Ref<engine::SceneObject> Owner;
    int32_t Damage = 20;
    std::vector<std::string> TargetTags{"Enemy"};

    // The package this shot hands to what it hits.
    DamagePackage Package() const { return DamagePackage{Damage, Owner}; }
    // Whether `t` belongs to the owner: the owner's object or anything below it.
    bool IsOwnerPart(const engine::Transform& t) const;
    // The nearest hit along the ray from `origin` (within `length`) past the owner's hierarchy and this
    // shot's own (the shots whose rules skip their owner), in one nearest-first query; false when clear.
    bool RaycastPastOwner(const engine::Vector3& origin, const engine::Vector3& direction, float length,
                          engine::RaycastHit& hit) const;
    // Whether `object` carries one of the target tags.
    bool IsTarget(const engine::SceneObject& object) const;

    void Fields(engine::FieldVisitor& f) override;
};
