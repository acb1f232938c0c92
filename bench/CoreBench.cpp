// Engine core scenarios: many behaviours updating transforms, indexed lookups, template instantiation.
#include <benchmark/benchmark.h>

#include "bench/BenchWorld.h"

#include <memory>
#include <string>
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

// A path through a root with N children, the last one named: the name index answers it, so the cost
// stays flat in the child count.
void BM_FindPath(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    SceneObject& root = world.CreateObject("World");
    for (int i = 0; i < n; ++i)
        world.CreateObject("E" + std::to_string(i), &root);
    const std::string path = "World/E" + std::to_string(n - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(world.Find(path));
}
BENCHMARK(BM_FindPath)->Arg(100)->Arg(10000);

// World poses of the leaves of chains `depth` deep, read twice per frame (as a behaviour reads its own
// and a neighbour's pose), with the roots moved once per frame.
void BM_DeepPoseReads(benchmark::State& state) {
    World world(Quiet());
    const int depth = static_cast<int>(state.range(0));
    constexpr int kChains = 1000;
    std::vector<Transform*> roots, leaves;
    for (int c = 0; c < kChains; ++c) {
        SceneObject* at = &world.CreateObject("Root");
        roots.push_back(&at->transform());
        for (int d = 0; d < depth; ++d) {
            at = &world.CreateObject("Part", at);
            at->transform().SetLocalPosition({1, 0, 0});
            at->transform().SetLocalEulerAngles({0, 10, 0});
        }
        leaves.push_back(&at->transform());
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        for (Transform* r : roots)
            r->SetLocalPosition({x, 0, 0});
        Vector3 sum;
        for (int pass = 0; pass < 2; ++pass)
            for (Transform* l : leaves)
                sum += l->position() + l->forward();
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_chain"] = benchmark::Counter(
        kChains, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DeepPoseReads)->Arg(1)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// The viewer's model matrices: every object of a tree `depth` levels deep with `fanout` children each
// (one root; 1 x 1000 is wide, 10 x 2 deep), read once per frame, with the root moved every frame (the
// worst case: every cached matrix is stale). range(2) 0 multiplies each chain out again per object, as
// the viewer once did; 1 reads the transform's cached matrix.
Matrix4x4 WalkMatrix(const Transform& t) {
    const Matrix4x4 local = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    return t.parent() ? WalkMatrix(*t.parent()) * local : local;
}
void BM_WorldMatrices(benchmark::State& state) {
    World world(Quiet());
    const int depth = static_cast<int>(state.range(0));
    const int fanout = static_cast<int>(state.range(1));
    const bool cached = state.range(2) != 0;
    std::vector<Transform*> all{&world.CreateObject("Root").transform()};
    for (size_t level = 0, begin = 0; level < static_cast<size_t>(depth); ++level) {
        const size_t end = all.size();
        for (size_t i = begin; i < end; ++i)
            for (int c = 0; c < fanout; ++c) {
                Transform& t = world.CreateObject("Part", &all[i]->object()).transform();
                t.SetLocalPosition({1, 0, 0});
                t.SetLocalEulerAngles({0, 10, 0});
                t.SetLocalScale({1, 1.01f, 1});
                all.push_back(&t);
            }
        begin = end;
    }
    float x = 0;
    for (auto _ : state) {
        x += 0.01f;
        all.front()->SetLocalPosition({x, 0, 0});
        float sum = 0;
        for (const Transform* t : all)
            sum += cached ? t->localToWorldMatrix().m[12] : WalkMatrix(*t).m[12];
        benchmark::DoNotOptimize(sum);
    }
    state.counters["objects"] = static_cast<double>(all.size());
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(all.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldMatrices)
    ->ArgsProduct({{1}, {1000}, {0, 1}})
    ->Args({3, 10, 0})
    ->Args({3, 10, 1})
    ->Args({10, 2, 0})
    ->Args({10, 2, 1})
    ->ArgNames({"depth", "fanout", "cached"})
    ->Unit(benchmark::kMicrosecond);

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
