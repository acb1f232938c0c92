// Tween scenarios: a hangar of heavy ships moving their reactor parts and flaps, mid-motion and looping.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include "engine/Engine.h"
#include "packages/tween/Tween.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kPartsPerShip = 40;  // supports, reactor units and their flaps

using kosmara::bench::Quiet;

// Swings its part back and forth for ever, restarting from the completion callback like the ships do.
class Swinger : public Behaviour {
    KOSMARA_COMPONENT(Swinger, Behaviour)
    float duration = 1;
    bool out = false;
    void Swing() {
        out = !out;
        tween::Tween::RotateLocalX(transform(), out ? -90.0f : 90.0f, duration)
            .Relative()
            .WithEase(out ? tween::Ease::OutBounce : tween::Ease::InOutBack)
            .OnComplete(*this, &Swinger::Swing);
    }
};

void Counters(benchmark::State& state, int tweens) {
    state.counters["ns_per_tween"] =
        benchmark::Counter(static_cast<double>(tweens),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * tweens);
}

// Every part mid-tween: the per-frame cost of advancing and writing rotations and positions.
void BM_TweensInFlight(benchmark::State& state) {
    World world(Quiet());
    const int ships = static_cast<int>(state.range(0));
    for (int s = 0; s < ships; ++s) {
        SceneObject& ship = world.CreateObject("Ship");
        for (int p = 0; p < kPartsPerShip; ++p) {
            SceneObject& part = world.CreateObject("Part", &ship);
            if (p % 4 == 3)
                tween::Tween::MoveLocalY(part, 5, 1e6f).WithEase(tween::Ease::OutElastic);
            else
                tween::Tween::RotateLocalX(part, -90, 1e6f)
                    .Delay(p % 3 == 0 ? 0.0f : 0.5f)
                    .WithEase(tween::Ease::OutBounce);
        }
    }
    world.RunFrames(60, kDt);
    for (auto _ : state)
        world.RunFrame(kDt);
    Counters(state, ships * kPartsPerShip);
}
BENCHMARK(BM_TweensInFlight)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

// Parts swinging every 0.25 s: a quarter of a second of frames, so each tween ends and restarts once.
void BM_TweensLooping(benchmark::State& state) {
    World world(Quiet());
    const int ships = static_cast<int>(state.range(0));
    for (int s = 0; s < ships; ++s) {
        SceneObject& ship = world.CreateObject("Ship");
        for (int p = 0; p < kPartsPerShip; ++p) {
            auto& sw = world.CreateObject("Part", &ship).AddComponent<Swinger>();
            sw.duration = 0.25f;
            sw.Swing();
        }
    }
    world.RunFrames(60, kDt);
    for (auto _ : state)
        world.RunFrames(15, kDt);
    Counters(state, ships * kPartsPerShip * 15);
}
BENCHMARK(BM_TweensLooping)->Arg(25)->Arg(250)->Unit(benchmark::kMicrosecond);

}  // namespace
