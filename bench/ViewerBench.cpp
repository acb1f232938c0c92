// The viewer with Mesa's software rasteriser: one fixed frame of Mission1 at 1280x720 (ten game
// seconds in, from the chase camera), drawn again each iteration, and asteroid fields of 5,000 and
// 20,000 rocks sharing one mesh and material (one instanced draw). Counters: draw calls, instances
// and triangles per frame, and heap allocations per frame once warm (counted through operator new, in
// this executable only). Both show 0 once warm; the few a moving Mission1 would show are Mesa's JIT
// compiling a pipeline variant the first time a new combination of state appears (an explosion's
// first blend, say), not the renderer's own.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

void BM_RenderMission1(benchmark::State& state) {
    kosmara::app::RegisterAllTypes();
    Mainmeu::ActiveSceneName = "Mission1";
    engine::WorldOptions options = kosmara::bench::Quiet();
    options.contentRoot = kosmara::bench::ContentDir();
    engine::World world(options);
    world.screen().width = 1280;
    world.screen().height = 720;
    world.scenes().Load("GameScene");
    world.scenes().ApplyPendingLoad();
    auto viewer = MakeViewer(state, 1280, 720);
    if (!viewer) return;
    // The mission opens on the chase view.
    for (int i = 0; i < 600; ++i)
        world.RunFrame(1.0f / 60.0f);
    for (int i = 0; i < 5; ++i)
        DrawFrame(*viewer, world);
    FrameStats stats;
    int64_t allocations = 0, frames = 0;
    // The scene stays at that frame: every iteration draws the same picture, so the figure does not
    // depend on how many iterations the library chose to run.
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        stats = DrawFrame(*viewer, world);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    Report(state, stats, allocations, frames);
    Mainmeu::ActiveSceneName.reset();
}
BENCHMARK(BM_RenderMission1)->Unit(benchmark::kMillisecond);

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
