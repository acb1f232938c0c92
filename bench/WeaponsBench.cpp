// Turrets at scale: n turrets from the shipped template track a target that circles above them and all
// fire on a click every half second (a shell each, pushed, removed 4 s later, a recoil tween per shot),
// so about 8 n shells fly at once. Counters give the time per turret.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "weapons/TurretLookAt.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Battery {
    explicit Battery(int n) {
        kosmara::app::RegisterAllTypes();
        WorldOptions o;
        o.settingsInMemory = true;
        o.contentRoot = kosmara::bench::ContentDir();
        world = std::make_unique<World>(o);
        world->log().AddSink([](const LogEntry&) {});
        const SceneObject* turret = world->resources().Load("Prefab/Weapons/Turret");
        if (!turret) return;
        target = &world->CreateObject("Target").transform();
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        for (int i = 0; i < n; ++i) {
            const Vector3 at((i % side - side / 2) * 6.0f, 0, (i / side - side / 2) * 6.0f);
            SceneObject* t = world->Instantiate(turret, at, Quaternion::identity());
            t->GetComponent<TurretLookAt>()->targetGameobject = target;
        }
        for (int f = 0; f < 300; ++f)
            Step();
        ok = true;
    }
    // One frame: the target moves on its circle; every 30th frame is a click.
    void Step() {
        const float a = static_cast<float>(frame) * kDt * 0.5f;
        target->SetPosition({std::cos(a) * 40, 25, std::sin(a) * 40});
        Input& in = world->input();
        if (frame % 30 == 0) in.PressMouseButton(0);
        if (frame % 30 == 1) in.ReleaseMouseButton(0);
        world->RunFrame(kDt);
        ++frame;
    }
    std::unique_ptr<World> world;
    Transform* target = nullptr;
    long frame = 0;
    bool ok = false;
};

void BM_TurretBattery(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Battery battery(n);
    if (!battery.ok) {
        state.SkipWithError("the turret template did not load");
        return;
    }
    for (auto _ : state)
        battery.Step();
    state.counters["per_turret"] =
        benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TurretBattery)->Arg(2)->Arg(50)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
