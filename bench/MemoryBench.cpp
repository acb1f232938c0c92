// Memory per object: heap bytes in use (allocator overhead included) per empty object, per object with
// one behaviour, and per rigid body with a box collider, as counters; the time is that of creating them.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include "bench/BenchWorld.h"

#include "engine/Engine.h"
#include "engine/core/ComponentPool.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

using namespace engine;

namespace {

using kosmara::bench::Quiet;

class Idle : public Behaviour {
    KOSMARA_COMPONENT(Idle, Behaviour)

protected:
    void OnUpdate() override {}
};

// Component slabs are heap blocks too; their unused part is not in use.
size_t HeapInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd - ComponentPool::FreeBytes();
}

enum Kind { kEmpty, kBehaviour, kBody };

void BM_MemoryPerObject(benchmark::State& state) {
    const auto kind = static_cast<Kind>(state.range(0));
    constexpr int kObjects = 10000;
    double bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<World>(Quiet());
        world->RunFrame(1.0f / 60.0f);
        const size_t before = HeapInUse();
        state.ResumeTiming();
        for (int i = 0; i < kObjects; ++i) {
            SceneObject& o = world->CreateObject("Object");
            if (kind == kBehaviour) o.AddComponent<Idle>();
            if (kind == kBody) {
                o.transform().SetPosition(
                    {static_cast<float>(i % 100) * 3, 0, static_cast<float>(i / 100) * 3});
                o.AddComponent<BoxCollider>();
                o.AddComponent<RigidBody>().useGravity = false;
            }
        }
        // The physics side builds its bodies on the next frame.
        world->RunFrame(1.0f / 60.0f);
        state.PauseTiming();
        bytes = static_cast<double>(HeapInUse() - before) / kObjects;
        world.reset();
        state.ResumeTiming();
    }
    state.counters["bytes_per_object"] = bytes;
}
BENCHMARK(BM_MemoryPerObject)
    ->Arg(kEmpty)
    ->Arg(kBehaviour)
    ->Arg(kBody)
    ->ArgName("kind")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
