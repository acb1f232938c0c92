// Forces and torques a body was given for the next step (internal to engine/physics), by how they act.
// Only bodies that got some have an entry, in the scene's list, which empties at each step.
#pragma once
#include "engine/math/Vector3.h"

namespace engine {

struct GatheredForces {
    Vector3 torque, force;
    Vector3 acceleration, impulse, velocityChange;
    Vector3 angularAcceleration, angularImpulse, angularVelocityChange;
};

}  // namespace engine
