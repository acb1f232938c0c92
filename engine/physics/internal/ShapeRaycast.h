// Exact ray tests against primitive shapes centred in their own frame (internal to engine/physics).
// Each takes a ray o + t d with unit d, gives the nearest entry t >= 0 and the outward unit normal there,
// and misses when the ray starts inside the shape.
#pragma once
#include <LinearMath/btVector3.h>

#include "engine/physics/internal/RayShape.h"

namespace engine {

bool RaySphere(const btVector3& o, const btVector3& d, float radius, float& t, btVector3& normal);
bool RayBox(const btVector3& o, const btVector3& d, const btVector3& halfExtents, float& t,
            btVector3& normal);
// A capsule along `axis` (0 x, 1 y, 2 z) whose end-cap centres sit at +-halfLength.
bool RayCapsule(const btVector3& o, const btVector3& d, float radius, float halfLength, int axis, float& t,
                btVector3& normal);
// Dispatches on the shape kind; false for Kind::None and Kind::Bullet.
bool RayPrimitive(const RayShape& shape, const btVector3& o, const btVector3& d, float& t, btVector3& normal);

}  // namespace engine
