// A battle of N AI craft from the game's content, two sides, with their launchers and shots in one
// scene: time per frame at 60 frames per second with 0.02 s physics steps, and per craft.
//
// The craft are the mission's enemy fighter template; half of them are turned into the other side
// (tag "Player", ray guns aimed at "Enemy"). Hit points are raised so no craft dies and the count
// stays N for the whole run; every hit still goes through "ApplyDamage". The craft start spread in a
// ball whose volume grows with N, so the density of the fight is the same at every size.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/physics/Physics.h"
#include "game/BattleCenter.h"
#include "game/FlightAI.h"
#include "kit/DamageManager.h"
#include "kit/KitBullet.h"
#include "kit/WeaponLauncher.h"
#include "weapons/RayShoot.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

WorldOptions BattleOptions() {
    WorldOptions o;
    o.settingsInMemory = true;
    o.seed = 7;
    o.contentRoot = kosmara::bench::ContentDir();
    return o;
}

struct Battle {
    explicit Battle(int n) : world(std::make_unique<World>(BattleOptions())) {
        kosmara::app::RegisterAllTypes();
        world->log().AddSink([](const LogEntry&) {});
        world->CreateObject("BattleArea").AddComponent<BattleCenter>();
        const SceneObject* fighter = world->resources().Load("Prefab/Craft/EnemyFighter");
        const SceneObject* ray = world->resources().Load("Prefab/Shots/RayShot");
        if (!fighter || !ray) return;
        const float radius = 150.0f * std::cbrt(static_cast<float>(n));
        Random& random = world->random();
        for (int i = 0; i < n; ++i) {
            const Vector3 at = random.InsideUnitSphere() * radius;
            const Quaternion facing = Quaternion::Euler(0, random.Range(0.0f, 360.0f), 0);
            SceneObject* craft = world->Instantiate(fighter, at, facing);
            craft->GetComponent<DamageManager>()->HP = 1 << 30;
            if (i % 2 == 1) {
                craft->SetTag("Player");
                craft->GetComponent<FlightAI>()->TargetTags = {"Enemy"};
                craft->GetComponent<FlightAI>()->ShotSpeed = 0;
                auto* gun = craft->GetComponentInChildren<WeaponLauncher>();
                gun->TargetTags = {"Enemy"};
                gun->Projectile = const_cast<SceneObject*>(ray);
                gun->FireInterval = 0.15f;
            }
        }
        // Into the fight: targets picked, shots in flight, effects alive.
        for (int f = 0; f < 300; ++f)
            world->RunFrame(kDt);
        ok = true;
    }
    std::unique_ptr<World> world;
    bool ok = false;
};

void BM_Battle(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Battle battle(n);
    if (!battle.ok) {
        state.SkipWithError("the craft and shot templates did not load from content/");
        return;
    }
    World& w = *battle.world;
    for (auto _ : state)
        w.RunFrame(kDt);
    // Seconds of frame time per craft (shown with an SI prefix: "1.8u" is 1.8 microseconds).
    state.counters["per_craft"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // A snapshot at the end, outside the timed loop.
    state.counters["shots_in_flight"] =
        static_cast<double>(w.FindAll<KitBullet>().size() + w.FindAll<RayShoot>().size());
    state.counters["bodies"] = w.physics().bodyCount();
}
BENCHMARK(BM_Battle)
    ->Arg(1)
    ->Arg(10)
    ->Arg(100)
    ->Arg(500)
    ->Arg(2000)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
