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

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <utility>
#include <vector>

// The PNG writer frames had before libspng, kept here as the reference they are measured against.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "app/AllTypes.h"
#include "bench/BenchWorld.h"
#include "engine/Engine.h"
#include "engine/content/Scenes.h"
#include "engine/data/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "game/Mainmeu.h"
#include "viewer/FrameWriter.h"
#include "viewer/GlContext.h"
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

// The argument picks the effects: 0 none, 1 bloom, 2 4x multisampling, 3 both (the default look).
void BM_RenderMission1(benchmark::State& state) {
    Mission1Frame scene(state);
    if (!scene.viewer) return;
    const int effects = static_cast<int>(state.range(0));
    scene.viewer->SetEffects((effects & 1) != 0, (effects & 2) != 0 ? 4 : 0);
    for (int i = 0; i < 3; ++i)
        DrawFrame(*scene.viewer, *scene.world);
    FrameStats stats;
    int64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        stats = DrawFrame(*scene.viewer, *scene.world);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    Report(state, stats, allocations, frames);
    state.counters["samples"] = scene.viewer->samples();
}
BENCHMARK(BM_RenderMission1)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

// A frame of Mission1 drawn, read back and written as PNG, side by side: 0 the writer this replaced
// (stb's, in line), 1 libspng in line, 2 libspng on the frame writer's threads as `kosmara render`
// writes (the figure is then frames written per second of wall time, encoding overlapping drawing),
// 3 the same with a single worker thread, as frames were written before several encoded at once.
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
    kosmara::viewer::FrameWriter writer(2, mode == 3 ? 1 : 2);
    for (auto _ : state) {
        DrawFrame(*scene.viewer, *scene.world);
        scene.viewer->ReadPixels(image);
        bool ok = true;
        if (mode == 0)
            ok = stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(),
                                image.width * 4);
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
BENCHMARK(BM_WriteMission1Frame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A field of `count` rocks sharing one mesh and the fading material, around a point 900 ahead of a
// camera at the origin: 17% of them wholly outside the view and 65% wholly beyond the fade.
struct AsteroidField {
    explicit AsteroidField(int count) : world(kosmara::bench::Quiet()) {
        world.screen().width = 1280;
        world.screen().height = 720;
        engine::SceneObject& cameraObject = world.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->farClipPlane = 5000;
        camera->clearFlags = engine::CameraClearFlags::SolidColor;
        rock = &world.CreateAsset<engine::Mesh>(*engine::Mesh::Primitive(engine::PrimitiveType::Rock));
        material =
            &world.CreateAsset<engine::Material>(engine::Shader::Find(world, "Nebrix/NX_AsteroidFade"));
        material->SetColor(engine::Color(0.5f, 0.45f, 0.4f, 1));
        material->SetFloat("_InnerRadius", kInner);
        material->SetFloat("_OuterRadius", kOuter);
        material->SetFloat("_FadeFalloffExp", 2);
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& o = world.CreateObject("Asteroid");
            o.transform().SetPosition(world.random().InsideUnitSphere() * 800.0f +
                                      engine::Vector3(0, 0, 900));
            o.transform().SetRotation(engine::Quaternion::Euler(world.random().Range(0.0f, 360.0f),
                                                                world.random().Range(0.0f, 360.0f), 0));
            const float s = world.random().Range(2.0f, 12.0f);
            o.transform().SetLocalScale({s, s, s});
            o.AddComponent<engine::MeshHolder>().sharedMesh = engine::Ref<engine::Mesh>(*rock);
            o.AddComponent<engine::MeshRenderer>().SetSharedMaterial(
                engine::Ref<engine::Material>(*material));
            models.push_back(engine::Matrix4x4::TRS(
                o.transform().localPosition(), o.transform().localRotation(), o.transform().localScale()));
        }
        world.RunFrame(1.0f / 60.0f);
    }

    static constexpr float kInner = 400, kOuter = 900;
    engine::World world;
    engine::Camera* camera = nullptr;
    engine::Mesh* rock = nullptr;
    engine::Material* material = nullptr;
    std::vector<engine::Matrix4x4> models;  // each rock's model matrix, for the plain GL program
};

void BM_RenderAsteroidField(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    AsteroidField field(count);
    auto viewer = MakeViewer(state, 1280, 720);
    if (!viewer) return;
    viewer->SetEffects(false, 0);  // as the plain GL reference draws
    for (int i = 0; i < 3; ++i)
        DrawFrame(*viewer, field.world);
    FrameStats stats;
    int64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        const int64_t before = g_allocations.load();
        stats = DrawFrame(*viewer, field.world);
        allocations += g_allocations.load() - before;
        ++frames;
    }
    Report(state, stats, allocations, frames);
    state.counters["culled"] = static_cast<double>(stats.culled);
    state.counters["usPerAsteroid"] =
        benchmark::Counter(static_cast<double>(count) * static_cast<double>(frames),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RenderAsteroidField)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

std::string ReadShader(const std::string& name) {
    std::ifstream in(std::string(kosmara::bench::ContentDir()) + "/shaders/" + name);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

GLuint CompileProgram(const std::string& vertex, const std::string& fragment, std::string& error) {
    auto stage = [&](GLenum kind, const std::string& source) {
        const GLuint shader = glCreateShader(kind);
        const char* text = source.c_str();
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        GLint ok = 0;
        glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
        if (!ok) error = "a shader of the plain GL program does not compile";
        return shader;
    };
    const GLuint vs = stage(GL_VERTEX_SHADER, vertex), fs = stage(GL_FRAGMENT_SHADER, fragment);
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    return program;
}

// The limit the renderer is held to: the same field and picture from a plain GL 3.3 program that knows
// its scene. Model matrices and bounding spheres sit in arrays; each frame it keeps the rocks not
// wholly outside the view nor wholly beyond the fade, sorts them far to near (the program blends),
// uploads their matrices and draws them in one instanced call, with the renderer's shader files and
// state. `differingPixels` compares its frame with the renderer's: 0 means the same picture.
void BM_RawGlAsteroidField(benchmark::State& state) {
    using engine::Matrix4x4;
    using engine::Vector3;
    const int count = static_cast<int>(state.range(0));
    AsteroidField field(count);
    constexpr int kWidth = 1280, kHeight = 720;

    std::string error;
    auto context = kosmara::viewer::GlContext::CreateHeadless(error);
    if (!context) {
        state.SkipWithError(error.c_str());
        return;
    }
    GLuint framebuffer = 0, colour = 0, depth = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kWidth, kHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);

    const GLuint program =
        CompileProgram(ReadShader("asteroid_fade.vert"), ReadShader("asteroid_fade.frag"), error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }

    // The rock: interleaved position, normal, uv; one matrix per instance in attributes 4-7.
    const engine::Mesh& rock = *field.rock;
    std::vector<float> vertices;
    Vector3 lo = rock.vertices().front(), hi = lo;
    for (size_t i = 0; i < rock.vertices().size(); ++i) {
        const Vector3 p = rock.vertices()[i], n = rock.normals()[i];
        const engine::Vector2 uv = i < rock.uv().size() ? rock.uv()[i] : engine::Vector2(0, 0);
        vertices.insert(vertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
        lo = Vector3::Min(lo, p), hi = Vector3::Max(hi, p);
    }
    const Vector3 centre = (lo + hi) * 0.5f;
    float radius = 0;
    for (const Vector3& p : rock.vertices())
        radius = std::max(radius, (p - centre).Magnitude());
    GLuint vao = 0, vbo = 0, ibo = 0, instances = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)), vertices.data(),
                 GL_STATIC_DRAW);
    for (int a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, 8 * sizeof(float),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(a) * 3 * sizeof(float)));
    }
    glGenBuffers(1, &instances);
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(field.models.size() * sizeof(Matrix4x4)), nullptr,
                 GL_STREAM_DRAW);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Matrix4x4),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(c) * 4 * sizeof(float)));
        glVertexAttribDivisor(4 + c, 1);
    }
    glGenBuffers(1, &ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(rock.triangles().size() * sizeof(int32_t)),
                 rock.triangles().data(), GL_STATIC_DRAW);
    const GLsizei indexCount = static_cast<GLsizei>(rock.triangles().size());

    // World-space spheres, known up front: the scene does not move.
    struct Sphere {
        Vector3 centre;
        float radius;
    };
    std::vector<Sphere> spheres;
    for (const Matrix4x4& m : field.models) {
        const engine::Vector4 c = m * engine::Vector4(centre.x, centre.y, centre.z, 1);
        const float scale = std::max({Vector3(m.m[0], m.m[1], m.m[2]).Magnitude(),
                                      Vector3(m.m[4], m.m[5], m.m[6]).Magnitude(),
                                      Vector3(m.m[8], m.m[9], m.m[10]).Magnitude()});
        spheres.push_back({Vector3(c.x, c.y, c.z), radius * scale});
    }

    const engine::Camera& camera = *field.camera;
    const Matrix4x4 view =
        Matrix4x4::TRS(Vector3::zero(), engine::Quaternion::identity(), Vector3::one()).Inverse();
    const Matrix4x4 projection = Matrix4x4::Perspective(
        camera.fieldOfView, static_cast<float>(kWidth) / kHeight, camera.nearClipPlane, camera.farClipPlane);
    const Matrix4x4 clip = projection * view;
    float planes[6][4];
    for (int i = 0; i < 6; ++i) {
        float len = 0;
        for (int k = 0; k < 4; ++k) {
            planes[i][k] = clip(3, k) + (i % 2 == 0 ? 1.0f : -1.0f) * clip(i / 2, k);
            if (k < 3) len += planes[i][k] * planes[i][k];
        }
        for (float& v : planes[i])
            v /= std::sqrt(len);
    }

    glUseProgram(program);
    glUniformMatrix4fv(glGetUniformLocation(program, "uView"), 1, GL_FALSE, view.m);
    glUniformMatrix4fv(glGetUniformLocation(program, "uProjection"), 1, GL_FALSE, projection.m);
    glUniform3f(glGetUniformLocation(program, "uCameraPos"), 0, 0, 0);
    const float lightDir[4] = {0.4f, -0.8f, 0.45f, 0.0f}, lightColour[4] = {0.9f, 0.9f, 0.9f, 0.0f};
    glUniform1i(glGetUniformLocation(program, "uLightCount"), 1);
    glUniform4fv(glGetUniformLocation(program, "uLightDir"), 1, lightDir);
    glUniform4fv(glGetUniformLocation(program, "uLightColor"), 1, lightColour);
    glUniform3f(glGetUniformLocation(program, "uAmbient"), 0.22f, 0.22f, 0.26f);
    const engine::Vector4 tint = field.material->GetVector(engine::Shader::PropertyToId("_Color"));
    glUniform4f(glGetUniformLocation(program, "_Color"), tint.x, tint.y, tint.z, tint.w);
    glUniform4f(glGetUniformLocation(program, "_AsteroidOrigin"), 0, 0, 0, 0);
    glUniform1f(glGetUniformLocation(program, "_InnerRadius"), AsteroidField::kInner);
    glUniform1f(glGetUniformLocation(program, "_OuterRadius"), AsteroidField::kOuter);
    glUniform1f(glGetUniformLocation(program, "_FadeFalloffExp"), 2);

    std::vector<std::pair<float, int>> visible;
    std::vector<Matrix4x4> upload;
    visible.reserve(spheres.size());
    upload.reserve(spheres.size());
    auto drawFrame = [&] {
        visible.clear();
        for (size_t i = 0; i < spheres.size(); ++i) {
            const Sphere& s = spheres[i];
            bool inside = s.centre.Magnitude() - s.radius < AsteroidField::kOuter;
            for (int p = 0; p < 6 && inside; ++p)
                inside = planes[p][0] * s.centre.x + planes[p][1] * s.centre.y + planes[p][2] * s.centre.z +
                             planes[p][3] >=
                         -s.radius;
            const float* t = &field.models[i].m[12];  // blended far to near by the model's origin
            if (inside) visible.emplace_back(t[0] * t[0] + t[1] * t[1] + t[2] * t[2], static_cast<int>(i));
        }
        std::sort(visible.begin(), visible.end(),
                  [](const auto& a, const auto& b) { return a.first > b.first; });
        upload.clear();
        for (const auto& v : visible)
            upload.push_back(field.models[static_cast<size_t>(v.second)]);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glBindBuffer(GL_ARRAY_BUFFER, instances);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(upload.size() * sizeof(Matrix4x4)),
                        upload.data());
        glBindVertexArray(vao);
        glDrawElementsInstanced(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(upload.size()));
        glFinish();
    };

    for (auto _ : state)
        drawFrame();
    std::vector<uint8_t> raw(static_cast<size_t>(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteBuffers(1, &instances);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    glDeleteRenderbuffers(1, &colour);
    glDeleteRenderbuffers(1, &depth);
    glDeleteFramebuffers(1, &framebuffer);
    state.counters["instances"] = static_cast<double>(visible.size());

    // The same picture as the renderer's? (Its own context, made once this one is done with.)
    context.reset();
    if (auto viewer = MakeViewer(state, kWidth, kHeight)) {
        viewer->SetEffects(false, 0);  // the plain draw has neither glow nor samples
        DrawFrame(*viewer, field.world);
        kosmara::viewer::Image image;
        viewer->ReadPixels(image);
        int64_t differing = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const uint8_t* a = image.at(x, kHeight - 1 - y);
                const uint8_t* b = &raw[(static_cast<size_t>(y) * kWidth + x) * 4];
                differing += a[0] != b[0] || a[1] != b[1] || a[2] != b[2];
            }
        state.counters["differingPixels"] = static_cast<double>(differing);
        // And the renderer's own frame with nothing culled (the picture culling must not change).
        viewer->SetCulling(false);
        DrawFrame(*viewer, field.world);
        kosmara::viewer::Image unculled;
        viewer->ReadPixels(unculled);
        state.counters["cullingChangedPixels"] = static_cast<double>(
            kosmara::viewer::Compare(image, unculled, 0).differingShare * kWidth * kHeight);
        if (const char* dump = std::getenv("KOSMARA_BENCH_DUMP"); dump && *dump) {
            std::string ignored;
            image.SavePng(std::string(dump) + "-renderer.png", ignored);
            for (int y = 0; y < kHeight; ++y)
                std::copy_n(&raw[(static_cast<size_t>(kHeight - 1 - y) * kWidth) * 4], kWidth * 4,
                            image.at(0, y));
            image.SavePng(std::string(dump) + "-raw.png", ignored);
        }
    }
}
BENCHMARK(BM_RawGlAsteroidField)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
