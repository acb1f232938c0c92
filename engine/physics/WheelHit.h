// Where a wheel touches the ground and how its tyre works there (WheelCollider::GetGroundHit).
#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"

namespace engine {

struct WheelHit {
    Vector3 point;           // where the suspension ray met the ground
    Vector3 normal;          // the ground's normal there
    Vector3 forwardDir;      // the tyre's rolling direction along the ground (steering included)
    Vector3 sidewaysDir;     // the tyre's sideways direction along the ground
    float force = 0;         // the suspension's push on the body, newtons
    float forwardSlip = 0;   // slip along forwardDir at the end of the last step (ratio; + spins ahead)
    float sidewaysSlip = 0;  // sideways slip at the end of the last step (sideways speed over speed)
    Ref<Collider> collider;  // what the wheel stands on
};

}  // namespace engine
