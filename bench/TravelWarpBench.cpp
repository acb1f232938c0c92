// A warp start over a large scene: 10,000 and 100,000 plain objects, one in ten with a box collider.
// WarpStart times the pass that builds the warp set (the scene-wide walk, the exclusion test and the
// collider switch per object); WarpFrame times a pass of full warp once the set is built (the hide walk
// and the push of every recorded object). Counters give the time per object.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "game/GameTypes.h"
#include "scenery/SceneryTypes.h"
#include "scenery/SpaceSceneCamera.h"
#include "scenery/TravelWarp.h"

using namespace engine;
using Vantrel::Kosmara::SpaceSceneCamera;
using Vantrel::Kosmara::TravelWarp;

namespace {

// Runs the warp's after-update pass alone (hooks are protected: only the world calls them in the game).
struct PassOnly : TravelWarp {
    static void Run(TravelWarp& w) { (w.*&PassOnly::OnAfterUpdate)(); }
};

struct WarpWorld {
    std::unique_ptr<World> world;
    TravelWarp* warp = nullptr;

    explicit WarpWorld(int count) {
        RegisterGameTypes(TypeRegistry::Global());
        RegisterSceneryTypes(TypeRegistry::Global());
        world = std::make_unique<World>(kosmara::bench::Quiet());
        SceneObject& space = world->CreateObject("SpaceCamera");
        space.SetTag("SpaceScene_Camera");
        space.SetLayer(20);
        space.AddComponent<SpaceSceneCamera>();
        for (int i = 0; i < count; ++i) {
            SceneObject& o = world->CreateObject("Rock");
            o.transform().SetPosition(Vector3(static_cast<float>(i % 100), static_cast<float>(i / 100 % 100),
                                              static_cast<float>(i / 10000) * 10.0f + 100.0f));
            if (i % 10 == 0) o.AddComponent<BoxCollider>();
        }
        warp = &world->CreateObject("Craft").AddComponent<TravelWarp>();
        world->RunFrame(1.0f / 60.0f);
    }
    void Fly() {
        Transform& t = warp->transform();
        t.SetPosition(t.position() + Vector3(0, 0, 1));
    }
};

void PerObject(benchmark::State& state) {
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.range(0)),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_WarpStart(benchmark::State& state) {
    WarpWorld w(static_cast<int>(state.range(0)));
    w.warp->SetWarp(true);
    for (auto _ : state) {
        w.warp->warpState = TravelWarp::WarpState::NONE;  // start again: the set is rebuilt from scratch
        PassOnly::Run(*w.warp);
        benchmark::DoNotOptimize(w.warp->warpObjects().data());
    }
    PerObject(state);
}

void BM_WarpFrame(benchmark::State& state) {
    WarpWorld w(static_cast<int>(state.range(0)));
    w.warp->SetWarp(true);
    for (int i = 0; i < 200; ++i) {  // up to full warp; everything is far behind and hidden by then
        w.Fly();
        w.world->RunFrame(1.0f / 60.0f);
    }
    if (w.warp->warpState != TravelWarp::WarpState::WARP) state.SkipWithError("not in full warp");
    for (auto _ : state) {
        w.Fly();
        PassOnly::Run(*w.warp);
        benchmark::ClobberMemory();
    }
    PerObject(state);
}

}  // namespace

BENCHMARK(BM_WarpStart)->Name("TravelWarp/WarpStart")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WarpFrame)->Name("TravelWarp/WarpFrame")->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
