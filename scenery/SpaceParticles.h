// Keeps a particle system filled with a field of dust (or fog puffs) around its own position: particles
// that drift out of range come back on a sphere just inside it, fade towards the rim, and are all shifted
// by WarpParticles each frame (the travel warp's push), so the field streams past during a warp.
//
// The particle system is expected to simulate in world space: positions are compared with the
// transform's world position.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Particle.h"
#include "engine/render/ParticleSystem.h"

namespace Vantrel::Kosmara {

class SpaceParticles : public engine::Behaviour {
    KOSMARA_COMPONENT(SpaceParticles, engine::Behaviour)

    // Content may ask for at most this many: each is an object of its own.
    static constexpr int32_t kMaxParticles = 100000;
    int32_t maxParticles = 1000;
    float range = 200;
    // Re-spawn radius as a fraction of range.
    float distanceSpawn = 0.95f;
    float minParticleSize = 0.5f;
    float maxParticleSize = 1;
    float sizeMultiplier = 1;
    float minParticleDriftSpeed = 0;
    float maxParticleDriftSpeed = 1;
    float driftSpeedMultiplier = 1;
    bool fadeParticles = true;
    // Distance at which fading starts, as a fraction of range.
    float distanceFade = 0.5f;

    // Displacement added to every particle each frame; the travel warp writes it.
    const engine::Vector3& WarpParticles() const { return _warpParticles; }
    void SetWarpParticles(const engine::Vector3& v) { _warpParticles = v; }

protected:
    // Set-up and the one emission of the whole field.
    void OnStart() override;
    // Re-spawn, warp push and fade of every particle, in one read and one write of the system.
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

    float distanceToSpawn() const { return _distanceToSpawn; }
    float distanceToFade() const { return _distanceToFade; }

private:
    engine::Vector3 _warpParticles{0, 0, 0};
    float _distanceToSpawn = 0;
    float _distanceToFade = 0;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    engine::Ref<engine::Transform> _transform;
    std::vector<engine::Particle> _particles;  // the batch; grows only with the particle count
};

}  // namespace Vantrel::Kosmara
