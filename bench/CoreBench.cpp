// Engine core scenarios: many behaviours updating transforms, indexed lookups, template instantiation.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include <memory>
#include <vector>

#include "engine/Engine.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;
const Vector3 kRate(10, 20, 30);  // degrees per second

class Spinner : public Behaviour {
    KOSMARA_COMPONENT(Spinner, Behaviour)
    Vector3 rate = kRate;

protected:
    void OnUpdate() override { transform().Rotate(rate * world().time().delta(), Space::Self); }
};

using kosmara::bench::Quiet;

// One frame of N spinning behaviours, through the whole frame loop.
void BM_SpinningBehaviours(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("Spinner").AddComponent<Spinner>();
    world.RunFrame(kDt);
    for (auto _ : state)
        world.RunFrame(kDt);
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpinningBehaviours)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// The same rotation maths on a plain array of rotations: the floor the engine is measured against.
void BM_SpinningPlainLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<Quaternion> rotations(static_cast<size_t>(n), Quaternion::identity());
    for (auto _ : state) {
        for (Quaternion& q : rotations)
            q = (q * Quaternion::Euler(kRate * kDt)).Normalized();
        benchmark::DoNotOptimize(rotations.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_object"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SpinningPlainLoop)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A scene of N objects, a few of which carry the type, tag and name being looked up.
struct LookupScene {
    explicit LookupScene(int n) : world(Quiet()) {
        for (int i = 0; i < n; ++i) {
            SceneObject& o = world.CreateObject(i % 1000 == 0 ? "Target" : "Filler");
            if (i % 1000 == 0) {
                o.SetTag("Enemy");
                o.AddComponent<Spinner>();
            }
        }
    }
    World world;
};

void BM_FindFirstOfType(benchmark::State& state) {
    LookupScene s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.world.FindFirst<Spinner>());
}
BENCHMARK(BM_FindFirstOfType)->Arg(1000)->Arg(100000);

void BM_FindWithTag(benchmark::State& state) {
    LookupScene s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.world.FindWithTag("Enemy"));
}
BENCHMARK(BM_FindWithTag)->Arg(1000)->Arg(100000);

void BM_FindByName(benchmark::State& state) {
    LookupScene s(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(s.world.Find("Target"));
}
BENCHMARK(BM_FindByName)->Arg(1000)->Arg(100000);

// All with one tag: the answer grows with the scene (1 in 1,000 objects), the work per answer does not.
void BM_FindAllWithTag(benchmark::State& state) {
    LookupScene s(static_cast<int>(state.range(0)));
    size_t found = 0;
    for (auto _ : state) {
        auto all = s.world.FindAllWithTag("Enemy");
        found = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["per_result_ns"] =
        benchmark::Counter(static_cast<double>(found),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FindAllWithTag)->Arg(1000)->Arg(100000);

// Copies of a 20-object template (a root with 19 children, each with a behaviour), destroyed in batches.
void BM_InstantiateTemplate(benchmark::State& state) {
    World world(Quiet());
    auto tpl = SceneObject::CreateTemplate("Craft");
    tpl->AddComponent<Spinner>();
    for (int i = 0; i < 19; ++i)
        SceneObject::CreateChild(*tpl, "Part").AddComponent<Spinner>();
    int made = 0;
    for (auto _ : state) {
        SceneObject* copy = world.Instantiate(tpl.get());
        benchmark::DoNotOptimize(copy);
        world.Destroy(copy);
        if (++made % 256 == 0) {
            state.PauseTiming();
            world.RunFrame(kDt);
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
