// Platform scenarios: a HUD frame with menus over a large scene, named-axis reads by many craft, and
// a settings change saved every frame (a slider being dragged).
#include <benchmark/benchmark.h>

#include <unistd.h>
#include "bench/BenchWorld.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/gui/Gui.h"
#include "engine/input/Input.h"
#include "engine/settings/Settings.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

using namespace engine;

namespace {

constexpr float kDt = 1.0f / 60.0f;

using kosmara::bench::Quiet;

// Draws what the game's HUD draws: three counters, a weapon icon and the ammunition line.
class HudDrawer : public Behaviour {
    KOSMARA_COMPONENT(HudDrawer, Behaviour)
    int kills = 0;

protected:
    void OnGui() override {
        Gui& g = world().gui();
        if (world().input().GetKeyDown(Key::Escape)) ++kills;
        g.skin().label.alignment = TextAnchor::UpperLeft;
        g.skin().label.fontSize = 30;
        g.Label({20, 20, 200, 50}, "Kills " + std::to_string(kills));
        g.Label({20, 60, 200, 50}, "Score " + std::to_string(kills * 250));
        g.Label({20, 100, 200, 50}, "Armor 640");
        g.skin().label.alignment = TextAnchor::UpperRight;
        g.Label({1690, 960, 200, 30}, "24");
        g.skin().label.alignment = TextAnchor::UpperLeft;
    }
};

// One frame of the HUD plus `controls` UI controls, with the pointer moving and clicking, in a scene
// of 10,000 other objects.
void BM_HudFrameWithMenus(benchmark::State& state) {
    World world(Quiet());
    for (int i = 0; i < 10000; ++i)
        world.CreateObject("Rock");
    world.CreateObject("HUD").AddComponent<HudDrawer>();
    const int controls = static_cast<int>(state.range(0));
    for (int i = 0; i < controls; ++i) {
        SceneObject& o = world.CreateObject("Control");
        const Rect r(static_cast<float>(i % 20) * 90, static_cast<float>(i / 20) * 40, 80, 30);
        if (i % 3 == 0)
            o.AddComponent<UiButton>().rect = r;
        else if (i % 3 == 1)
            o.AddComponent<UiSlider>().rect = r;
        else
            o.AddComponent<UiText>().rect = r;
    }
    world.RunFrame(kDt);
    int frame = 0;
    for (auto _ : state) {
        Input& in = world.input();
        in.SetMousePosition({static_cast<float>(frame % 1800), static_cast<float>(frame % 400)});
        if (frame % 10 == 0) in.PressMouseButton(0);
        if (frame % 10 == 5) in.ReleaseMouseButton(0);
        world.RunFrame(kDt);
        ++frame;
    }
    // Every control and the four HUD labels were drawn.
    if (world.gui().drawList().size() != static_cast<size_t>(controls) + 4)
        state.SkipWithError("draw list is wrong");
}
BENCHMARK(BM_HudFrameWithMenus)->Arg(0)->Arg(30)->Arg(300)->Unit(benchmark::kMicrosecond);

// Craft that read the named axes and buttons every frame, as the flight and camera code does.
class AxisReader : public Behaviour {
    KOSMARA_COMPONENT(AxisReader, Behaviour)
    float sum = 0;

protected:
    void OnUpdate() override {
        Input& in = world().input();
        sum += in.GetAxis("Horizontal") + in.GetAxis("Vertical") + in.GetAxisRaw("Mouse X");
        if (in.GetButton("Fire1")) sum += 1;
    }
};

void BM_NamedAxisReads(benchmark::State& state) {
    World world(Quiet());
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i)
        world.CreateObject("Craft").AddComponent<AxisReader>();
    world.input().PressKey(Key::RightArrow);
    world.RunFrame(kDt);
    for (auto _ : state)
        world.RunFrame(kDt);
    state.counters["ns_per_reader"] = benchmark::Counter(
        static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NamedAxisReads)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A sensitivity slider dragged across the settings screen: one changed float saved per frame, to a
// file in the temporary directory (write, fsync, rename).
void BM_SettingsSavedEveryFrame(benchmark::State& state) {
    std::string dir = (std::filesystem::temp_directory_path() / "kosmara-bench-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    {
        Log log;
        log.AddSink([](const LogEntry&) {});
        Settings settings(log, dir + "/settings.json", false);
        for (int i = 0; i < 20; ++i)
            settings.SetInt("Key" + std::to_string(i), i);
        float v = 0;
        for (auto _ : state) {
            v += 0.001f;
            settings.SetFloat("HorizontalSensivity", v);
            settings.Flush();
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsSavedEveryFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
