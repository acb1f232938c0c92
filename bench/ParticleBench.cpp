// Particle systems in bulk: 10 systems of 1,000 particles each, read out, moved and written back once
// per frame, next to the same work on plain arrays of the same records. Also the world's own per-frame
// simulation of those systems. Counters give the time per particle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr int kSystems = 10;
constexpr int kParticles = 1000;

struct Field {
    std::unique_ptr<World> world;
    std::vector<ParticleSystem*> systems;

    Field() {
        RegisterEngineTypes(TypeRegistry::Global());
        WorldOptions o;
        o.settingsInMemory = true;
        world = std::make_unique<World>(o);
        for (int i = 0; i < kSystems; ++i) {
            auto& p = world->CreateObject("Dust").AddComponent<ParticleSystem>();
            p.maxParticles = kParticles;
            p.emission.enabled = false;
            p.startLifetime = 1e9f;
            p.startSpeed = 1.0f;
            p.simulationSpace = ParticleSystemSimulationSpace::World;
            p.shape.shapeType = ParticleSystemShapeType::Sphere;
            p.shape.radius = 150.0f;
            p.Emit(kParticles);
            systems.push_back(&p);
        }
    }
};

// The smallest change: shift every particle.
inline void Shift(Particle* ps, int n, const Vector3& offset) {
    for (int i = 0; i < n; ++i)
        ps[i].position += offset;
}

// What a dust field does each frame during a warp: distance to the centre, re-spawn beyond the range, a
// push, and an alpha fade toward the rim.
inline void DustPass(Particle* ps, int n, const Vector3& centre, const Vector3& push) {
    const float range = 200.0f, spawn = 190.0f, fade = 100.0f;
    for (int i = 0; i < n; ++i) {
        Particle& p = ps[i];
        float d = Vector3::Distance(p.position, centre);
        if (d > range) {
            // A fixed direction per particle stands in for the game's random one.
            p.position = centre + p.velocity.Normalized() * spawn;
            d = spawn;
        }
        p.position += push;
        const float a = d <= fade ? 1.0f : Mathf::Clamp01(1.0f - (d - fade) / (spawn - fade));
        p.startColor.a = static_cast<uint8_t>(a * 255.0f);
    }
}

void SetPerParticle(benchmark::State& state) {
    state.counters["per_particle"] =
        benchmark::Counter(static_cast<double>(kSystems) * kParticles,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <bool kDust>
void BM_ParticleGetMoveSet(benchmark::State& state) {
    Field field;
    std::vector<Particle> buffer(kParticles);
    const Vector3 push(0, 0, -0.5f);
    for (auto _ : state) {
        for (ParticleSystem* p : field.systems) {
            const int n = p->GetParticles(buffer.data(), kParticles);
            if constexpr (kDust)
                DustPass(buffer.data(), n, Vector3::zero(), push);
            else
                Shift(buffer.data(), n, push);
            p->SetParticles(buffer.data(), n);
        }
        benchmark::ClobberMemory();
    }
    SetPerParticle(state);
}

template <bool kDust>
void BM_ParticlePlainLoop(benchmark::State& state) {
    Field field;  // the same records, copied once into plain arrays
    std::vector<std::vector<Particle>> arrays(kSystems);
    for (int i = 0; i < kSystems; ++i)
        field.systems[i]->GetParticles(arrays[i]);
    const Vector3 push(0, 0, -0.5f);
    for (auto _ : state) {
        for (std::vector<Particle>& a : arrays) {
            if constexpr (kDust)
                DustPass(a.data(), static_cast<int>(a.size()), Vector3::zero(), push);
            else
                Shift(a.data(), static_cast<int>(a.size()), push);
            benchmark::DoNotOptimize(a.data());
        }
        benchmark::ClobberMemory();
    }
    SetPerParticle(state);
}

// The same work on the systems' own storage, without the two copies.
template <bool kDust>
void BM_ParticleInPlace(benchmark::State& state) {
    Field field;
    const Vector3 push(0, 0, -0.5f);
    for (auto _ : state) {
        for (ParticleSystem* p : field.systems) {
            std::span<Particle> live = p->LiveParticles();
            if constexpr (kDust)
                DustPass(live.data(), static_cast<int>(live.size()), Vector3::zero(), push);
            else
                Shift(live.data(), static_cast<int>(live.size()), push);
        }
        benchmark::ClobberMemory();
    }
    SetPerParticle(state);
}

// One world frame's particle step for the ten systems (ageing and moving every particle).
void BM_ParticleSimulationStep(benchmark::State& state) {
    Field field;
    for (auto _ : state) {
        for (ParticleSystem* p : field.systems)
            p->Simulate(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    SetPerParticle(state);
}

}  // namespace

BENCHMARK(BM_ParticleGetMoveSet<false>)->Name("ParticleBench/GetShiftSet");
BENCHMARK(BM_ParticlePlainLoop<false>)->Name("ParticleBench/PlainShift");
BENCHMARK(BM_ParticleInPlace<false>)->Name("ParticleBench/InPlaceShift");
BENCHMARK(BM_ParticleGetMoveSet<true>)->Name("ParticleBench/GetDustPassSet");
BENCHMARK(BM_ParticlePlainLoop<true>)->Name("ParticleBench/PlainDustPass");
BENCHMARK(BM_ParticleInPlace<true>)->Name("ParticleBench/InPlaceDustPass");
BENCHMARK(BM_ParticleSimulationStep)->Name("ParticleBench/SimulationStep");
