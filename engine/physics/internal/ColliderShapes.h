// Building a collider's Bullet shape from its fields and world scale (internal to engine/physics).
#pragma once
#include "engine/physics/internal/ColliderState.h"

namespace engine {

// Rebuilds state.shape, state.ray and state.volume from state.geometry and state.scale. `convexOnly`
// turns a mesh into its convex hull (a mesh on a dynamic body). A mesh without triangles gives no shape.
void BuildColliderShape(ColliderState& state, bool convexOnly);

}  // namespace engine
