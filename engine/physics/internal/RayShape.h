// The exact form of a primitive collider, for analytic ray tests (internal to engine/physics).
#pragma once
#include <LinearMath/btVector3.h>

namespace engine {

struct RayShape {
    enum class Kind { None, Box, Sphere, Capsule, Bullet };  // Bullet: meshes, tested by Bullet itself
    Kind kind = Kind::None;
    btVector3 halfExtents{0, 0, 0};  // box
    float radius = 0;                // sphere, capsule
    float halfLength = 0;            // capsule: half the distance between the end-cap centres
    int axis = 1;                    // capsule
};

}  // namespace engine
