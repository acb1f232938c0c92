// The built-in meshes the engine can build (all centred on the origin).
#pragma once
#include "engine/core/Fields.h"

namespace engine {

// Cube: edge 1. Sphere: diameter 1. Capsule: height 2, diameter 1, along y. Cylinder: height 2, diameter 1.
// Plane: 10 x 10 in x and z, facing up. Quad: 1 x 1 in x and y, facing -z. Cone: height 2 along y, apex up,
// base diameter 1. Rock: an icosphere of diameter about 1, its surface displaced by noise from the mesh's
// seed.
enum class PrimitiveType { None, Cube, Sphere, Capsule, Cylinder, Plane, Quad, Cone, Rock };

}  // namespace engine

KOSMARA_ENUM(engine::PrimitiveType, {"None", engine::PrimitiveType::None},
             {"Cube", engine::PrimitiveType::Cube}, {"Sphere", engine::PrimitiveType::Sphere},
             {"Capsule", engine::PrimitiveType::Capsule}, {"Cylinder", engine::PrimitiveType::Cylinder},
             {"Plane", engine::PrimitiveType::Plane}, {"Quad", engine::PrimitiveType::Quad},
             {"Cone", engine::PrimitiveType::Cone}, {"Rock", engine::PrimitiveType::Rock})
