// Hit points of a craft: takes "ApplyDamage" and, at zero or below, reports the death and removes the craft.
//
// Death, once per craft however many hits land: "OnDead" is sent to the craft's own scene object with
// the shooter (a Ref<SceneObject>, empty when unknown or destroyed) as its only argument, no receiver
// required; then the death effect is created at the craft's pose and the craft is destroyed at the end
// of the frame. Damage that arrives after death is ignored.
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "kit/DamagePackage.h"

class DamageManager : public engine::Behaviour {
    KOSMARA_COMPONENT(DamageManager, engine::Behaviour)

    int32_t HP = 100;
    // Template created where the craft dies; optional.
    engine::Ref<engine::SceneObject> Effect;

    void ApplyDamage(const DamagePackage& package);
    bool IsDead() const { return dead_; }

    void Fields(engine::FieldVisitor& f) override;

private:
    void Die(const DamagePackage& package);
    bool dead_ = false;
};
