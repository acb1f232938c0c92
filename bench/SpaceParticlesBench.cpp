// Dust and fog fields around a camera during a warp: two dust fields of 1,000 particles and one fog field
// of 200, each updated once per frame (re-spawn, warp push, fade, one batch read and write). Counters give
// the time per particle, to compare with ParticleBench/PlainDustPass, the same pass on plain arrays.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameTypes.h"
#include "scenery/SceneryTypes.h"
#include "scenery/SpaceParticles.h"

using namespace engine;
using Vantrel::Kosmara::SpaceParticles;

namespace {

constexpr int kDust = 1000;
constexpr int kFog = 200;
constexpr int kTotal = 2 * kDust + kFog;

struct Fields {
    std::unique_ptr<World> world;
    std::vector<SpaceParticles*> fields;

    Fields() {
        RegisterGameTypes(TypeRegistry::Global());
        RegisterSceneryTypes(TypeRegistry::Global());
        world = std::make_unique<World>(kosmara::bench::Quiet());
        SceneObject& camera = world->CreateObject("Main Camera");
        Add(camera, "SpaceParticles", kDust, 200);
        Add(camera, "SpaceParticles2", kDust, 200);
        Add(camera, "SpaceFog", kFog, 400);
        world->RunFrame(1.0f / 60.0f);  // the first emission
    }
    void Add(SceneObject& parent, const char* name, int count, float range) {
        SceneObject& o = world->CreateObject(name, &parent);
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.maxParticles = count;
        ps.emission.enabled = false;
        ps.startLifetime = 1e9f;
        ps.startSpeed = 1;
        ps.simulationSpace = ParticleSystemSimulationSpace::World;
        ps.shape.shapeType = ParticleSystemShapeType::Sphere;
        ps.shape.radius = range;
        auto& f = o.AddComponent<SpaceParticles>();
        f.maxParticles = count;
        f.range = range;
        fields.push_back(&f);
    }
    void Warp(const Vector3& push) {
        for (SpaceParticles* f : fields)
            f->SetWarpParticles(push);
    }
};

// Runs a field's update hook alone, without the rest of a frame (hooks are protected: only the world
// calls them in the game).
struct UpdateOnly : SpaceParticles {
    static void Run(SpaceParticles& p) { (p.*&UpdateOnly::OnUpdate)(); }
};

void PerParticle(benchmark::State& state) {
    state.counters["per_particle"] = benchmark::Counter(
        kTotal, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The three fields' own per-frame work, during a warp that streams the dust past at 30 units a frame.
void BM_SpaceParticlesWarpFrame(benchmark::State& state) {
    Fields f;
    f.Warp(Vector3(0, 0, -30));
    for (auto _ : state) {
        for (SpaceParticles* p : f.fields)
            UpdateOnly::Run(*p);
        benchmark::ClobberMemory();
    }
    PerParticle(state);
}

// The same without a warp: the fields drift and only the rim re-spawns.
void BM_SpaceParticlesCalmFrame(benchmark::State& state) {
    Fields f;
    for (auto _ : state) {
        for (SpaceParticles* p : f.fields)
            UpdateOnly::Run(*p);
        benchmark::ClobberMemory();
    }
    PerParticle(state);
}

// A whole world frame: the fields' updates plus the engine's simulation of the three systems.
void BM_SpaceParticlesWorldFrame(benchmark::State& state) {
    Fields f;
    f.Warp(Vector3(0, 0, -30));
    for (auto _ : state)
        f.world->RunFrame(1.0f / 60.0f);
    PerParticle(state);
}

}  // namespace

BENCHMARK(BM_SpaceParticlesWarpFrame)->Name("SpaceParticlesBench/WarpFrame");
BENCHMARK(BM_SpaceParticlesCalmFrame)->Name("SpaceParticlesBench/CalmFrame");
BENCHMARK(BM_SpaceParticlesWorldFrame)->Name("SpaceParticlesBench/WorldFrame");
