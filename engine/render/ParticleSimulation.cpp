// The per-frame particle step of a world.
#include "engine/render/ParticleSimulation.h"

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

// Keeps particle systems under their sequence numbers and steps them with the frame's delta time.
void ParticleSimulation::Add(ParticleSystem& system) {
    systems_.Add(system.sequence(), &system);
}

void ParticleSimulation::Remove(ParticleSystem& system) {
    systems_.Remove(system.sequence());
}

void ParticleSimulation::OnFrameUpdate(World& world) {
    const float dt = world.time().delta();
    for (size_t i = 0; i < systems_.EntryCount(); ++i)
        if (ParticleSystem* p = systems_.At(i)) p->Simulate(dt);
    // Compacting waits until the loop is done, so the indices it walks stay put during the step.
    if (systems_.NeedsCompaction()) systems_.Compact();
}

}  // namespace engine
