// Steps every enabled, active particle system of a world once per frame (update phase, after OnUpdate).
#pragma once
#include "engine/core/ObjectIndex.h"
#include "engine/core/WorldSystem.h"

namespace engine {

class World;
class ParticleSystem;

class ParticleSimulation : public WorldSystem {
public:
    explicit ParticleSimulation(World&) {}

    void Add(ParticleSystem& system);
    void Remove(ParticleSystem& system);
    size_t systemCount() const { return systems_.size(); }

    void OnFrameUpdate(World& world) override;
    void OnSceneUnload(World&) override { systems_.Clear(); }

private:
    ObjectIndex<ParticleSystem> systems_;
};

}  // namespace engine
