// Props at scale: a room of doors from the shipped templates with walkers crossing them on circles
// (trigger events, eased leaves, door sounds), and particle systems of 1,000 live particles drawn to
// their targets through the shared buffer. Counters give the time per door and per particle.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "props/ParticleAttraction.h"
#include "props/Turn_Move.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

WorldOptions PropsOptions() {
    WorldOptions o;
    o.settingsInMemory = true;
    o.contentRoot = kosmara::bench::ContentDir();
    return o;
}

std::unique_ptr<World> MakeWorld() {
    kosmara::app::RegisterAllTypes();
    auto world = std::make_unique<World>(PropsOptions());
    world->log().AddSink([](const LogEntry&) {});
    return world;
}

// n doors in a grid, half swinging and half sliding; through each, a walker circling with radius 4
// whose circle passes the door's centre once per 10 s lap.
struct DoorRoom {
    explicit DoorRoom(int n) : world(MakeWorld()) {
        const SceneObject* swing = world->resources().Load("Prefab/Props/SwingDoor");
        const SceneObject* slide = world->resources().Load("Prefab/Props/SlideDoor");
        if (!swing || !slide) return;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            const Vector3 at((i % side) * 12.0f, 0, (i / side) * 12.0f);
            world->Instantiate(i % 2 ? slide : swing, at, Quaternion::identity());
            SceneObject& walker = world->CreateObject("Walker");
            // Starting 4 to the side, heading +z and turning toward the door: the lap crosses it.
            walker.transform().SetPosition(at + Vector3(4, 0, 0));
            walker.AddComponent<CapsuleCollider>().center = {0, 0.9f, 0};
            walker.AddComponent<RigidBody>().isKinematic = true;
            auto& mover = walker.AddComponent<brightmoth::hullworks::Turn_Move>();
            mover.TurnY = -36;
            mover.MoveZ = 4 * 36 * Mathf::Deg2Rad;
            // Spread the walkers over the lap.
            walker.transform().RotateAround(at, Vector3::up(), static_cast<float>(i * 37 % 360));
        }
        world->RunFrames(120, kDt);
        ok = true;
    }
    std::unique_ptr<World> world;
    bool ok = false;
};

void BM_DoorsWithWalkers(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    DoorRoom room(n);
    if (!room.ok) {
        state.SkipWithError("the door templates did not load");
        return;
    }
    for (auto _ : state)
        room.world->RunFrame(kDt);
    state.counters["per_door"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DoorsWithWalkers)->Arg(10)->Arg(200)->Arg(1000)->Unit(benchmark::kMicrosecond);

// n world-space systems of 1,000 live particles that outlive the run, each drawn to a
// target of its own.
void BM_ParticleAttraction(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::unique_ptr<World> world = MakeWorld();
    for (int i = 0; i < n; ++i) {
        SceneObject& o = world->CreateObject("Swarm");
        o.transform().SetPosition({i * 5.0f, 0, 0});
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.simulationSpace = ParticleSystemSimulationSpace::World;
        ps.maxParticles = 1000;
        ps.startLifetime = 1e7f;  // lives out any run
        ps.startSpeed = 1;
        ps.emission.rateOverTime = 0;
        ps.Emit(1000);
        SceneObject& target = world->CreateObject("Core");
        target.transform().SetPosition({i * 5.0f, 1, 0});
        o.AddComponent<ParticleAttraction>().Target = &target.transform();
    }
    world->RunFrames(2, kDt);
    for (auto _ : state)
        world->RunFrame(kDt);
    state.counters["per_particle"] = benchmark::Counter(
        n * 1000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ParticleAttraction)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
