// The enumerations and modules of a particle system's settings.
#pragma once
#include "engine/core/Fields.h"
#include "engine/math/Color32.h"

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
// Point: from the origin in every direction. Sphere: from inside a ball of `radius`, outwards. Cone: from
// a disc of `radius` on the local x-y plane, along +z, spreading up to `angle` degrees at the rim.
enum class ParticleSystemShapeType { Point, Sphere, Cone };
// StopEmitting lets live particles age out; StopEmittingAndClear removes them at once.
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

struct ParticleEmission {
    bool enabled = true;
    float rateOverTime = 10.0f;  // particles per second while the system plays
};

// How a particle looks as it ages, for renderers only (the simulation never reads these): its colour
// runs from the start colour to `endColor` and its size from the start size to `endScale` times it.
struct ParticleColorOverLifetime {
    bool enabled = false;
    Color32 endColor{255, 255, 255, 0};
};

struct ParticleSizeOverLifetime {
    float endScale = 1.0f;
};

// Billboards: `stretch` > 0 draws each particle as a streak along its velocity, `stretch` seconds of
// flight long (sparks, tracers), besides its size.
struct ParticleRenderer {
    float stretch = 0.0f;
};

struct ParticleShape {
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float radius = 1.0f;
    float angle = 25.0f;
};

}  // namespace engine

KOSMARA_ENUM(engine::ParticleSystemSimulationSpace, {"Local", engine::ParticleSystemSimulationSpace::Local},
             {"World", engine::ParticleSystemSimulationSpace::World})
KOSMARA_ENUM(engine::ParticleSystemShapeType, {"Point", engine::ParticleSystemShapeType::Point},
             {"Sphere", engine::ParticleSystemShapeType::Sphere},
             {"Cone", engine::ParticleSystemShapeType::Cone})
