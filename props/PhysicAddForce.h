// Pushes its rigid body backward every physics step, or while a chosen mouse button is held: an
// acceleration of hoverForce (independent of mass) and a torque of `torque`, both along the object's
// backward axis.
//
// On its first frame it sets the engine's global time scale to 2 and never sets it back: the whole
// game runs at double speed while a scene holds one.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace engine {
class RigidBody;
}

class PhysicAddForce : public engine::Behaviour {
    KOSMARA_COMPONENT(PhysicAddForce, engine::Behaviour)

    // When to push: while the left or the right mouse button is held, or in every step.
    enum class WhatButton : int32_t { Left = 0, Right = 1, None = 2 };

    float hoverForce = 0;
    float torque = 0;
    WhatButton theButton = WhatButton::Left;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    engine::Ref<engine::RigidBody> rb;
};

KOSMARA_ENUM(PhysicAddForce::WhatButton, {"Left", PhysicAddForce::WhatButton::Left},
             {"Right", PhysicAddForce::WhatButton::Right}, {"None", PhysicAddForce::WhatButton::None})
