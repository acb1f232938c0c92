// The value sent with "ApplyDamage": how much damage, and which scene object fired it.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

struct DamagePackage {
    int32_t Damage = 0;
    // The shooter; empty when it was never set or has since been destroyed.
    engine::Ref<engine::SceneObject> Owner;
};
