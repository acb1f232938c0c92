// How a rigid body's transform shows the body between physics steps.
#pragma once
#include "engine/core/Fields.h"

namespace engine {

// None: the transform holds the pose of the last step, so it moves only on frames that ran a step.
// Interpolate: after the steps of each frame the transform is put between the last two steps' poses by
// the time left over, so it moves smoothly on every frame, one step behind the simulation.
enum class RigidbodyInterpolation { None, Interpolate };

}  // namespace engine

KOSMARA_ENUM(engine::RigidbodyInterpolation, {"None", engine::RigidbodyInterpolation::None},
             {"Interpolate", engine::RigidbodyInterpolation::Interpolate})
