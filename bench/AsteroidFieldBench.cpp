// Large asteroid fields: 5,000 and 20,000 kinematic asteroids around a field's centre. The field's own
// per-frame pass (one distance test per asteroid, no search, no allocation) and a whole frame (the field
// plus every asteroid's spin and drift); counters give the time per asteroid.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "game/GameTypes.h"
#include "scenery/Asteroid.h"
#include "scenery/AsteroidField.h"
#include "scenery/SceneryTypes.h"

using namespace engine;
using Vantrel::Kosmara::Asteroid;
using Vantrel::Kosmara::AsteroidField;

namespace {

struct FieldWorld {
    std::unique_ptr<SceneObject> rock = SceneObject::CreateTemplate("Rock");
    std::unique_ptr<World> world;
    AsteroidField* field = nullptr;

    explicit FieldWorld(int count) {
        RegisterGameTypes(TypeRegistry::Global());
        RegisterSceneryTypes(TypeRegistry::Global());
        world = std::make_unique<World>(kosmara::bench::Quiet());
        Mesh& mesh = world->CreateAsset<Mesh>();
        mesh.SetPrimitive(PrimitiveType::Sphere);
        rock->AddComponent<MeshHolder>().sharedMesh = mesh;
        rock->AddComponent<MeshRenderer>();
        rock->AddComponent<Asteroid>().fadeAsteroids = false;
        SceneObject& o = world->CreateObject("Field");
        o.SetActive(false);
        field = &o.AddComponent<AsteroidField>();
        field->prefabAsteroids = {Ref<SceneObject>(*rock)};
        field->materialVeryCommon = {Ref<Material>(world->CreateAsset<Material>())};
        field->maxAsteroids = count;
        field->range = 20000;
        field->maxAsteroidRotationSpeed = 10;
        field->maxAsteroidDriftSpeed = 2;
        o.SetActive(true);
        world->RunFrame(1.0f / 60.0f);  // the asteroids' set-up
    }
};

// Runs the field's update hook alone (hooks are protected: only the world calls them in the game).
struct UpdateOnly : AsteroidField {
    static void Run(AsteroidField& f) { (f.*&UpdateOnly::OnUpdate)(); }
};

void PerAsteroid(benchmark::State& state) {
    state.counters["per_asteroid"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AsteroidFieldPass(benchmark::State& state) {
    FieldWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        UpdateOnly::Run(*w.field);
        benchmark::ClobberMemory();
    }
    PerAsteroid(state);
}

void BM_AsteroidFieldFrame(benchmark::State& state) {
    FieldWorld w(static_cast<int>(state.range(0)));
    for (auto _ : state)
        w.world->RunFrame(1.0f / 60.0f);
    PerAsteroid(state);
}

}  // namespace

BENCHMARK(BM_AsteroidFieldPass)
    ->Name("AsteroidField/FieldPass")
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AsteroidFieldFrame)
    ->Name("AsteroidField/Frame")
    ->Arg(5000)
    ->Arg(20000)
    ->Unit(benchmark::kMicrosecond);
