// Kit scenarios: a gunfight of craft firing bullets that ray cast every frame, and homing missiles
// picking targets among hundreds of tagged craft.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include <cmath>
#include <memory>

#include "engine/Engine.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "kit/CockpitIndicator.h"
#include "kit/DamageManager.h"
#include "kit/KitBullet.h"
#include "kit/KitMissile.h"
#include "kit/KitTypes.h"
#include "kit/Radar.h"
#include "kit/WeaponLauncher.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using kosmara::bench::Quiet;

struct Gunfight {
    // `shooters` craft on a line fire forward at as many targets 300 units away, every 0.1 s.
    explicit Gunfight(int shooters) : world(std::make_unique<World>(Quiet())) {
        RegisterEngineTypes(TypeRegistry::Global());
        RegisterKitTypes(TypeRegistry::Global());
        world->log().AddSink([](const LogEntry&) {});
        bullet = SceneObject::CreateTemplate("Bullet");
        auto& b = bullet->AddComponent<KitBullet>();
        b.Speed = 400;
        b.LifeTime = 1.5f;
        b.Damage = 1;
        for (int i = 0; i < shooters; ++i) {
            const float x = static_cast<float>(i) * 12.0f;
            SceneObject& craft = Craft("Shooter", {x, 0, 0});
            launchers.push_back(&craft.AddComponent<WeaponLauncher>());
            launchers.back()->Projectile = bullet.get();
            launchers.back()->InfiniteAmmo = true;
            // Half the shots miss, so some bullets fly their whole life.
            Craft("Target", {x + (i % 2 == 0 ? 0.0f : 6.0f), 0, 300});
        }
        // Warm up to a steady number of bullets in flight.
        for (int f = 0; f < 120; ++f)
            Step();
    }
    SceneObject& Craft(const char* name, const Vector3& at) {
        SceneObject& c = world->CreateObject(name);
        c.transform().SetPosition(at);
        c.AddComponent<SphereCollider>().radius = 3;
        c.AddComponent<DamageManager>().HP = 1 << 30;
        return c;
    }
    void Step() {
        for (WeaponLauncher* l : launchers)
            l->Shoot();
        world->RunFrame(kDt);
    }
    std::unique_ptr<World> world;
    std::unique_ptr<SceneObject> bullet;
    std::vector<WeaponLauncher*> launchers;
};

void BM_KitGunfight(benchmark::State& state) {
    Gunfight fight(static_cast<int>(state.range(0)));
    const size_t inFlight = fight.world->FindAll<KitBullet>().size();
    for (auto _ : state)
        fight.Step();
    state.counters["bullets"] = static_cast<double>(inFlight);
    state.counters["ns_per_bullet"] =
        benchmark::Counter(static_cast<double>(inFlight),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KitGunfight)->Arg(10)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);

// `missiles` missiles flying through a field of 500 tagged craft, most of them outside their cone.
void BM_KitMissileSeek(benchmark::State& state) {
    World world(Quiet());
    RegisterEngineTypes(TypeRegistry::Global());
    RegisterKitTypes(TypeRegistry::Global());
    world.log().AddSink([](const LogEntry&) {});
    Random& rng = world.random();
    for (int i = 0; i < 500; ++i) {
        SceneObject& t = world.CreateObject("Target");
        t.SetTag("Enemy");
        t.transform().SetPosition(rng.InsideUnitSphere() * 3000.0f);
    }
    const int n = static_cast<int>(state.range(0));
    std::vector<Ref<SceneObject>> missiles;
    for (int i = 0; i < n; ++i) {
        SceneObject& m = world.CreateObject("Missile");
        m.transform().SetPositionAndRotation(rng.InsideUnitSphere() * 500.0f,
                                             Quaternion::LookRotation(rng.OnUnitSphere()));
        auto& k = m.AddComponent<KitMissile>();
        k.Speed = 0;  // keep the scene steady: steering and seeking only
        k.LifeTime = 1e9f;
        k.SeekAngle = 10;
    }
    world.RunFrame(kDt);
    for (auto _ : state)
        world.RunFrame(kDt);
    state.counters["ns_per_missile"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KitMissileSeek)->Arg(10)->Arg(100)->Unit(benchmark::kMicrosecond);

// The player's HUD over N tagged craft: a radar and a cockpit indicator drawing through the main camera
// (most craft in front of it and within range), one frame each with its GUI passes.
void BM_KitHudMarkers(benchmark::State& state) {
    World world(Quiet());
    RegisterEngineTypes(TypeRegistry::Global());
    RegisterKitTypes(TypeRegistry::Global());
    world.log().AddSink([](const LogEntry&) {});
    SceneObject& craft = world.CreateObject("Craft");
    craft.AddComponent<Radar>().Range = 3000;
    craft.AddComponent<CockpitIndicator>();
    SceneObject& eye = world.CreateObject("Camera", &craft);
    eye.SetTag("MainCamera");
    eye.AddComponent<Camera>().farClipPlane = 5000;
    Random& rng = world.random();
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        SceneObject& t = world.CreateObject("Target");
        t.SetTag("Enemy");
        const Vector3 r = rng.InsideUnitSphere();
        t.transform().SetPosition({r.x * 1500.0f, r.y * 800.0f, 200.0f + std::fabs(r.z) * 2500.0f});
    }
    world.RunFrame(kDt);
    for (auto _ : state)
        world.RunFrame(kDt);
    state.counters["ns_per_target"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KitHudMarkers)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
