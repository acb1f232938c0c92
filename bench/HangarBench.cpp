// A hangar of heavy ships from the shipped template, each cycling through cruise, brake and landing as
// soon as its controller is idle: tweens of 22 parts, 8 particle systems, engine pitch and hover
// physics per ship, every frame. Counters give the time per ship.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "craft/Halvern_SwitchEngine_01.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

WorldOptions HangarOptions() {
    WorldOptions o;
    o.settingsInMemory = true;
    o.contentRoot = kosmara::bench::ContentDir();
    return o;
}

struct Hangar {
    explicit Hangar(int n) : world(std::make_unique<World>(HangarOptions())) {
        kosmara::app::RegisterAllTypes();
        world->log().AddSink([](const LogEntry&) {});
        const SceneObject* ship = world->resources().Load("Prefab/Spaceships/Halvern_01");
        if (!ship) return;
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        SceneObject& floor = world->CreateObject("Floor");
        floor.transform().SetPosition({0, -1, 0});
        floor.AddComponent<BoxCollider>().size = {side * 40.0f + 40, 2, side * 40.0f + 40};
        for (int i = 0; i < n; ++i) {
            const Vector3 at((i % side - side / 2) * 40.0f, 2.55f, (i / side - side / 2) * 40.0f);
            ships.push_back(world->Instantiate(ship, at, Quaternion::identity())
                                ->GetComponent<Halvern_SwitchEngine_01>());
        }
        // Stagger the ships over the first 20 seconds, so modes and flaps overlap as they would.
        for (int f = 0; f < 1200; ++f) {
            if (f % (1200 / n + 1) == 0) Cycle(1);
            world->RunFrame(kDt);
        }
        ok = true;
    }
    // Starts the next mode on up to `limit` idle ships: cruise, brake, landing, cruise, ...
    void Cycle(int limit) {
        for (Halvern_SwitchEngine_01* s : ships) {
            if (limit == 0) return;
            if (s->halvernReactorAnimRunning != 0) continue;
            if (s->halvernReactorPreviousAnim == 1 && s->halvernReactorAnimSwitch == 1)
                s->halvernReactorAnimSwitch = 2;
            else
                s->halvernReactorAnimSwitch = s->halvernReactorAnimSwitch == 0 ? 1 : 0;
            s->HalvernReactorAnimStart();
            --limit;
        }
    }
    std::unique_ptr<World> world;
    std::vector<Halvern_SwitchEngine_01*> ships;
    bool ok = false;
};

void BM_HangarOfHeavyShips(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Hangar hangar(n);
    if (!hangar.ok) {
        state.SkipWithError("the heavy ship template did not load");
        return;
    }
    for (auto _ : state) {
        hangar.Cycle(n);
        hangar.world->RunFrame(kDt);
    }
    state.counters["per_ship"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_HangarOfHeavyShips)->Arg(1)->Arg(20)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
