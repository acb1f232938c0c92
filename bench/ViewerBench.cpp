// The viewer with Mesa's software rasteriser: one fixed frame of Mission1 at 1280x720 (ten game
// seconds in, from the chase camera), drawn again each iteration, and asteroid fields of 5,000 and
// 20,000 rocks sharing one mesh and material (one instanced draw). Counters: draw calls, instances
// and triangles per frame, and heap allocations per frame once warm (counted through operator new, in
// this executable only). Both show 0 once warm; the few a moving Mission1 would show are Mesa's JIT
// compiling a pipeline variant the first time a new combination of state appears (an explosion's
// first blend, say), not the renderer's own.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>

// The PNG writer frames had before libspng, kept here as the reference they are measured against.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/data/Mesh.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/Mainmeu.h"
#include "viewer/FrameWriter.h"
#include "viewer/Viewer.h"

// Counting operator new over malloc and free; GCC cannot see that the two pair up.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<int64_t> g_allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using kosmara::viewer::FrameStats;
using kosmara::viewer::Viewer;

std::unique_ptr<Viewer> MakeViewer(benchmark::State& state, int width, int height) {
    std::string error;
    auto viewer = Viewer::CreateHeadless(kosmara::bench::ContentDir(), width, height, error);
    if (!viewer) state.SkipWithError(error.c_str());
    return viewer;
}

// Draws and waits for the rasteriser, so the time is the frame's whole cost.
FrameStats DrawFrame(Viewer& viewer, engine::World& world) {
    FrameStats stats = viewer.Draw(world);
    glFinish();
    return stats;
}

void Report(benchmark::State& state, const FrameStats& stats, int64_t allocations, int64_t frames) {
    state.counters["drawCalls"] = static_cast<double>(stats.drawCalls);
    state.counters["instances"] = static_cast<double>(stats.instances);
    state.counters["triangles"] = static_cast<double>(stats.triangles);
    state.counters["allocsPerFrame"] =
        frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}

// Mission1 ten game seconds in, seen from the chase camera, with a viewer at 1280x720. The scene stays
// at that frame: every iteration draws the same picture, so a figure does not depend on how many
// iterations the library chose to run.
struct Mission1Frame {
    explicit Mission1Frame(benchmark::State& state) {
        kosmara::app::RegisterAllTypes();
        Mainmeu::ActiveSceneName = "Mission1";
        engine::WorldOptions options = kosmara::bench::Quiet();
        options.contentRoot = kosmara::bench::ContentDir();
        world = std::make_unique<engine::World>(options);
        world->screen().width = 1280;
        world->screen().height = 720;
        world->scenes().Load("GameScene");
        world->scenes().ApplyPendingLoad();
        viewer = MakeViewer(state, 1280, 720);
        if (!viewer) return;
        // The mission opens on the chase view.
        for (int i = 0; i < 600; ++i)
            world->RunFrame(1.0f / 60.0f);
        for (int i = 0; i < 5; ++i)
            DrawFrame(*viewer, *world);
    }
    ~Mission1Frame() { Mainmeu::ActiveSceneName.reset(); }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<Viewer> viewer;
};

void BM_RenderMission1(benchmark::State& state) {
    Mission1Frame scene(state);
    if (!scene.viewer) return;
    FrameStats stats;
    int64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        stats = DrawFrame(*scene.viewer, *scene.world);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    Report(state, stats, allocations, frames);
}
BENCHMARK(BM_RenderMission1)->Unit(benchmark::kMillisecond);

// A frame of Mission1 drawn, read back and written as PNG, side by side: 0 the writer this replaced
// (stb's, in line), 1 libspng in line, 2 libspng on the frame writer's thread as `kosmara render`
// writes (the figure is then frames written per second of wall time, encoding overlapping drawing).
void BM_WriteMission1Frame(benchmark::State& state) {
    const int mode = static_cast<int>(state.range(0));
    Mission1Frame scene(state);
    if (!scene.viewer) return;
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kosmara-bench-frames-" + std::to_string(static_cast<long>(getpid())));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    kosmara::viewer::Image image;
    std::string error;
    kosmara::viewer::FrameWriter writer;
    for (auto _ : state) {
        DrawFrame(*scene.viewer, *scene.world);
        scene.viewer->ReadPixels(image);
        bool ok = true;
        if (mode == 0)
            ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4);
        else if (mode == 1)
            ok = image.SavePng(path, error);
        else
            ok = writer.Push(image, path);
        if (!ok) {
            state.SkipWithError(("cannot write " + path).c_str());
            break;
        }
    }
    if (!writer.Finish(error)) state.SkipWithError(error.c_str());
    std::error_code ec;
    const auto bytes = std::filesystem::file_size(path, ec);
    state.counters["pngBytes"] = ec ? 0.0 : static_cast<double>(bytes);
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_WriteMission1Frame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RenderAsteroidField(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world(kosmara::bench::Quiet());
    world.screen().width = 1280;
    world.screen().height = 720;
    engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    camera.farClipPlane = 5000;
    camera.clearFlags = engine::CameraClearFlags::SolidColor;
    engine::Mesh& rock =
        world.CreateAsset<engine::Mesh>(*engine::Mesh::Primitive(engine::PrimitiveType::Rock));
    engine::Material& material =
        world.CreateAsset<engine::Material>(engine::Shader::Find(world, "Nebrix/NX_AsteroidFade"));
    material.SetColor(engine::Color(0.5f, 0.45f, 0.4f, 1));
    material.SetFloat("_InnerRadius", 400);
    material.SetFloat("_OuterRadius", 900);
    material.SetFloat("_FadeFalloffExp", 2);
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.CreateObject("Asteroid");
        o.transform().SetPosition(world.random().InsideUnitSphere() * 800.0f + engine::Vector3(0, 0, 900));
        o.transform().SetRotation(engine::Quaternion::Euler(world.random().Range(0.0f, 360.0f),
                                                            world.random().Range(0.0f, 360.0f), 0));
        const float s = world.random().Range(2.0f, 12.0f);
        o.transform().SetLocalScale({s, s, s});
        o.AddComponent<engine::MeshHolder>().sharedMesh = engine::Ref<engine::Mesh>(rock);
        o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(engine::Ref<engine::Material>(material));
    }
    world.RunFrame(1.0f / 60.0f);
    auto viewer = MakeViewer(state, 1280, 720);
    if (!viewer) return;
    for (int i = 0; i < 3; ++i)
        DrawFrame(*viewer, world);
    FrameStats stats;
    int64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        stats = DrawFrame(*viewer, world);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    Report(state, stats, allocations, frames);
    state.counters["usPerAsteroid"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderAsteroidField)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
