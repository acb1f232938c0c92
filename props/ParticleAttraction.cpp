// Particles drawn toward a target.
#include "props/ParticleAttraction.h"

#include "engine/render/ParticleSystem.h"

std::array<engine::Particle, ParticleAttraction::kBufferSize> ParticleAttraction::particles;

void ParticleAttraction::OnUpdate() {
    // Looked up on the first update and kept; the lookup repeats only while the reference is
    // empty.
    if (!system) system = GetComponent<engine::ParticleSystem>();
    engine::ParticleSystem& ps = *system;
    const int n = ps.GetParticles(particles.data(), kBufferSize);
    if (n == 0) return;
    const engine::Vector3 target = Target->position();
    // In a 0.02 s frame t is 0.01, so a particle 10 units away moves 0.1. The pull weakens as the
    // particle gets closer.
    const float t = world().time().delta() * 0.5f;
    for (int i = 0; i < n; ++i) {
        engine::Particle& p = particles[i];
        if (engine::Vector3::Distance(target, p.position) > 0.01f)
            p.position = engine::Vector3::Lerp(p.position, target, t);
    }
    // The loop changed only the copies in the shared buffer. They must go back before this update
    // ends, because the next ParticleAttraction overwrites the buffer.
    ps.SetParticles(particles.data(), n);
}

void ParticleAttraction::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Target", Target, "Point the particles are drawn to");
}
