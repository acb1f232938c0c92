// A body with interpolation on (internal to engine/physics): its object's pose after the last step and
// after the one before it, known once a step has written it (a teleport forgets them). Kept in the
// scene's list, so bodies without interpolation carry none of it.
#pragma once
#include <LinearMath/btTransform.h>

namespace engine {

struct BodyState;

struct InterpolatedBody {
    BodyState* body = nullptr;
    btTransform simulatedPose = btTransform::getIdentity();
    btTransform previousPose = btTransform::getIdentity();
};

}  // namespace engine
