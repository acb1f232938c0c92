// The runner's input at scale: many scripted events at one moment are applied and released in
// linear time (key presses, timed holds of one key, and axis changes).
#include <benchmark/benchmark.h>

#include "app/Controls.h"
#include "bench/BenchWorld.h"
#include "engine/Engine.h"

namespace {

using kosmara::app::Controls;
using kosmara::app::InputEvent;

void BM_ControlsEventsAtOneMoment(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    std::vector<InputEvent> events(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        InputEvent& e = events[static_cast<size_t>(i)];
        e.at = 1.0;
        switch (i % 3) {
            case 0:
                e.kind = InputEvent::Kind::Key;
                e.name = "Space";
                break;
            case 1:
                e.kind = InputEvent::Kind::Hold;
                e.name = i % 2 ? "G" : "F1";
                e.duration = 0.5;
                break;
            default:
                e.kind = InputEvent::Kind::Axis;
                e.name = "Vertical";
                e.value = 0.5f;
                e.duration = 0.25;
                e.timed = true;
        }
    }
    for (auto _ : state) {
        engine::World world(kosmara::bench::Quiet());
        world.log().AddSink([](const engine::LogEntry&) {});
        Controls controls(world);
        for (const InputEvent& e : events)
            controls.Apply(e);
        controls.ReleaseDue(1.1);  // the key presses
        controls.ReleaseDue(2.0);  // holds and axes
        benchmark::DoNotOptimize(&controls);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_ControlsEventsAtOneMoment)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
