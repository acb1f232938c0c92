// One live particle as particle systems hand it out and take it back.
#pragma once
#include <type_traits>

#include "engine/math/Color32.h"
#include "engine/math/Vector3.h"

namespace engine {

struct Particle {
    // In the system's simulation space: world, or the system object's local space.
    Vector3 position;
    Vector3 velocity;  // units per second, same space
    float startSize = 1.0f;
    Color32 startColor{255, 255, 255, 255};
    // Seconds left; a particle whose remaining lifetime runs out (or is set to 0 or below) dies at the
    // next simulation step.
    float remainingLifetime = 0.0f;
    float startLifetime = 0.0f;
};

static_assert(std::is_trivially_copyable_v<Particle>, "particles are copied in bulk");

}  // namespace engine
