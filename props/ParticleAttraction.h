// Draws the particles of its particle system toward a target: each frame every particle farther than
// 0.01 from the target covers the share frame time x 0.5 of its remaining distance.
//
// The live particles are copied through one working buffer of 1,000 shared by every
// ParticleAttraction (each fills and empties it within its own update), so a system with more than
// 1,000 live particles has only its first 1,000 moved. Positions are compared with the target's world
// position as they are: the system is expected to simulate in world space.
#pragma once
#include <array>

#include "engine/Engine.h"
#include "engine/render/Particle.h"

namespace engine {
class ParticleSystem;
}

class ParticleAttraction : public engine::Behaviour {
    KOSMARA_COMPONENT(ParticleAttraction, engine::Behaviour)

    static constexpr int kBufferSize = 1000;

    // The point the particles are drawn to.
    engine::Ref<engine::Transform> Target;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;

private:
    engine::Ref<engine::ParticleSystem> system;
    static std::array<engine::Particle, kBufferSize> particles;
};
