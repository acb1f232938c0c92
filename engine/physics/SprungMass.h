// How a body's mass shares out over the wheels it rests on (internal to engine/physics).
#pragma once
#include <cstddef>

#include "engine/math/Vector3.h"

namespace engine {

// Splits `mass` over n wheel mounts so that the shares add up to the mass and balance about the centre
// of mass in the body's horizontal plane (its local x and z; positions are in the body's local space).
// Of all such splits it takes the most even one, so four wheels at the corners of a rectangle around
// the centre of mass carry a quarter each. Wheels in a line, or a single wheel, balance what they can.
// No share is below a hundredth of an even share, even when the centre of mass lies outside the
// wheels; the shares still add up to the mass.
void SolveSprungMasses(float mass, const Vector3& centerOfMass, const Vector3* mounts, size_t count,
                       float* shares);

}  // namespace engine
