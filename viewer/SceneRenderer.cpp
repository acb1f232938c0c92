// The 3D passes of a frame. Index:
//   set-up and tear-down; per-frame entry; per camera (clear, sky, items, particles, lines);
//   batched mesh draws; particles; lines; GL state and uniforms.
#include "viewer/SceneRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraSkybox.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshHolder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Rendering.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"

namespace kosmara::viewer {

using engine::Matrix4x4;
using engine::Vector3;
using engine::Vector4;

namespace {

// A draw order for assets that is the same in every run of the same game: the slot of the object
// table (null first).
uint32_t AssetOrder(const engine::Object* asset) {
    return asset ? asset->id().index : 0;
}

// Tests the layer's bit in the mask: mask 5 (binary 101) shows layers 0 and 2 and hides 1. The
// unsigned casts keep the shift well defined for layer 31, the sign bit; layers must lie in 0 to
// 31.
bool OnLayer(const engine::SceneObject& o, int cullingMask) {
    return (static_cast<uint32_t>(cullingMask) >> static_cast<uint32_t>(o.layer())) & 1u;
}

// Makes room for `bytes` and leaves the buffer bound, which the glBufferSubData after each call
// relies on. Capacity at least doubles when it grows: from 1000 bytes, a need of 1200 gives 2000
// and a need of 5000 gives 5000. Growing drops the old contents, so callers upload everything
// again. The buffer name stays the same, so vertex arrays that point at it remain valid.
void Grow(unsigned buffer, size_t bytes, size_t& capacity) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacity) {
        capacity = std::max(bytes, capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
    }
}

constexpr int kParticleFloats = 12;
constexpr int kLineFloats = 11;

float Channel(uint8_t from, uint8_t to, float t) {
    return (static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t) / 255.0f;
}

int ColorId() {
    static const int id = engine::Shader::PropertyToId("_Color");
    return id;
}

}  // namespace

// ---- Set-up and tear-down

bool SceneRenderer::Init(const std::string& contentRoot, std::string& error) {
    if (!programs_.Load(contentRoot, error)) return false;
    fadeProgram_ = programs_.Named("asteroid_fade");
    glGenBuffers(1, &instanceBuffer_);

    // Particles: four corners of a unit quad, then per instance (position, size), colour and
    // (velocity, stretch).
    static const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f};
    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleCorners_);
    glGenBuffers(1, &particleInstances_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleCorners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    glVertexAttribDivisor(2, 1);
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, kParticleFloats * sizeof(float),
                          reinterpret_cast<void*>(8 * sizeof(float)));
    glVertexAttribDivisor(3, 1);

    // Lines: per vertex the point on the line, the offset to the ribbon's edge, the colour, and which
    // edge (-1 or 1), so the vertex stage can keep a far beam a few pixels wide.
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineBuffer_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineBuffer_);
    const GLsizei lineStride = kLineFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, lineStride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, lineStride, reinterpret_cast<void*>(7 * sizeof(float)));

    // The sky is one full-screen triangle made in the vertex shader.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture_);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // A texture asset may name a size but no image; a material with such a main texture gets a light
    // panel pattern: enough to show the texture's scale and a scrolling offset.
    constexpr int kPattern = 64;
    std::vector<unsigned char> pattern(kPattern * kPattern * 4);
    for (int y = 0; y < kPattern; ++y)
        for (int x = 0; x < kPattern; ++x) {
            const bool seam = x % 32 < 2 || y % 32 < 2;
            const bool cell = ((x / 16) + (y / 16)) % 2 == 0;
            const unsigned char v = seam ? 150 : cell ? 235 : 205;
            unsigned char* p = &pattern[(static_cast<size_t>(y) * kPattern + x) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    glGenTextures(1, &patternTexture_);
    glBindTexture(GL_TEXTURE_2D, patternTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPattern, kPattern, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pattern.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    BakeSkyNoise();
    return true;
}

// The nebula's noise has a few cells across a face, so 128 texels a side filter back to the same picture
// the per-pixel noise drew, and a whole-screen sky costs one lookup a pixel for it. Each face's outer
// texels hold the values on its very edges, so two faces agree where they meet without seamless cube
// filtering, which costs the software rasteriser as much as the noise itself.
void SceneRenderer::BakeSkyNoise() {
    const ProgramInfo* bake = programs_.Named("stars_bake");
    if (!bake) return;
    constexpr int kSide = 128;
    // Each face's s axis, t axis and centre direction, as the cube map's faces are laid out.
    static const float kFaces[6][9] = {
        {0, 0, -1, 0, -1, 0, 1, 0, 0}, {0, 0, 1, 0, -1, 0, -1, 0, 0}, {1, 0, 0, 0, 0, 1, 0, 1, 0},
        {1, 0, 0, 0, 0, -1, 0, -1, 0}, {1, 0, 0, 0, -1, 0, 0, 0, 1},  {-1, 0, 0, 0, -1, 0, 0, 0, -1},
    };
    GLint framebuffer = 0, viewport[4] = {};
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGenTextures(1, &skyNoise_);
    glBindTexture(GL_TEXTURE_CUBE_MAP, skyNoise_);
    for (int face = 0; face < 6; ++face)
        glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_R8, kSide, kSide, 0, GL_RED,
                     GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_WRAP_R})
        glTexParameteri(GL_TEXTURE_CUBE_MAP, wrap, GL_CLAMP_TO_EDGE);
    unsigned target = 0;
    glGenFramebuffers(1, &target);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, kSide, kSide);
    ApplyState(*bake);
    const GLint faceLocation = glGetUniformLocation(bake->program.handle(), "uFace");
    glBindVertexArray(skyVao_);
    // Stretched so that the first and last texel centres fall on the face's edges.
    constexpr float kStretch = static_cast<float>(kSide) / static_cast<float>(kSide - 1);
    for (int face = 0; face < 6; ++face) {
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_CUBE_MAP_POSITIVE_X + face,
                               skyNoise_, 0);
        float axes[9];
        for (int k = 0; k < 9; ++k)
            axes[k] = kFaces[face][k] * (k < 6 ? kStretch : 1.0f);
        glUniformMatrix3fv(faceLocation, 1, GL_FALSE, axes);
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glDeleteFramebuffers(1, &target);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

SceneRenderer::~SceneRenderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (particleVao_) glDeleteVertexArrays(1, &particleVao_);
    if (particleCorners_) glDeleteBuffers(1, &particleCorners_);
    if (particleInstances_) glDeleteBuffers(1, &particleInstances_);
    if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
    if (lineBuffer_) glDeleteBuffers(1, &lineBuffer_);
    if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
    if (whiteTexture_) glDeleteTextures(1, &whiteTexture_);
    if (patternTexture_) glDeleteTextures(1, &patternTexture_);
    if (skyNoise_) glDeleteTextures(1, &skyNoise_);
}

// ---- Per frame

void SceneRenderer::Render(engine::World& world, int width, int height, FrameStats& stats) {
    ++frame_;
    time_ = static_cast<float>(world.time().now());
    viewportWidth_ = width;
    viewportHeight_ = height;
    glViewport(0, 0, width, height);
    glFrontFace(GL_CW);  // front faces run clockwise, as the engine's meshes are wound
    cameras_.clear();
    world.ForEachOfType(engine::Camera::StaticType(), false, [this](engine::Component* c) {
        auto* camera = static_cast<engine::Camera*>(c);
        if (camera->isActiveAndEnabled()) cameras_.push_back(camera);
    });
    // By depth, creation order among equals; an insertion sort, since stable_sort may allocate.
    for (size_t i = 1; i < cameras_.size(); ++i)
        for (size_t j = i; j > 0 && cameras_[j]->depth < cameras_[j - 1]->depth; --j)
            std::swap(cameras_[j], cameras_[j - 1]);
    // Black first, whatever the cameras clear: with none, or a lowest camera that clears only depth
    // (a scene being reloaded, its backdrop camera not made yet), the last drawn frame would show.
    glClearColor(0, 0, 0, glowMask_ ? 0.0f : 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Without a glow mask alpha stays 1, as a window wants it.
    if (!glowMask_) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_FALSE);
    CollectLights(world);
    for (engine::Camera* camera : cameras_)
        RenderCamera(world, *camera, width, height, stats);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    meshes_.Collect(frame_);
    textures_.Collect(frame_);
}

void SceneRenderer::CollectLights(engine::World& world) {
    // Starting from zero drops last frame's lights. The first four that qualify, in the order the
    // world visits them, fill the slots; brightness and distance play no part. Once the slots are
    // full the callback just returns for the rest, which also keeps the writes inside the two
    // arrays of four.
    lightCount_ = 0;
    world.ForEachOfType(engine::Light::StaticType(), false, [this](engine::Component* c) {
        auto* light = static_cast<engine::Light*>(c);
        // A light faded to zero or below gives no light (nor darkness) and leaves its slot to others.
        if (!light->isActiveAndEnabled() || light->intensity <= 0 || lightCount_ >= 4) return;
        const engine::Transform& t = light->transform();
        const bool directional = light->lightType == engine::LightType::Directional;
        const Vector3 v = directional ? t.forward() : t.position();
        // The fourth component tells the two kinds apart: 0 marks xyz as a direction, 1 as a world
        // position.
        lightDir_[lightCount_] = Vector4(v.x, v.y, v.z, directional ? 0.0f : 1.0f);
        const engine::Color& col = light->color;
        // Intensity is multiplied in here and range takes the alpha slot. Colour (1, 0.5, 0) at
        // intensity 2 is stored as (2, 1, 0, range).
        lightColor_[lightCount_] = Vector4(col.r * light->intensity, col.g * light->intensity,
                                           col.b * light->intensity, light->range);
        ++lightCount_;
    });
}

// ---- Per camera

void SceneRenderer::RenderCamera(engine::World& world, engine::Camera& camera, int width, int height,
                                 FrameStats& stats) {
    const engine::Transform& ct = camera.transform();
    cameraPos_ = ct.position();
    view_ = Matrix4x4::TRS(cameraPos_, ct.rotation(), Vector3::one()).Inverse();
    const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
    projection_ = Matrix4x4::Perspective(camera.fieldOfView, aspect, std::max(camera.nearClipPlane, 1e-4f),
                                         std::max(camera.farClipPlane, camera.nearClipPlane + 1e-3f));

    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case engine::CameraClearFlags::Skybox:
            glClearColor(0.01f, 0.01f, 0.03f, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            DrawSky(world, camera, stats);
            break;
        case engine::CameraClearFlags::SolidColor:
            glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 0.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case engine::CameraClearFlags::Nothing:
            break;
    }

    // The six sides of the view from projection * view (a point p is inside when every plane gives
    // dot(n, p) + d >= 0), in double, so the test below is not the less exact of the two.
    const Matrix4x4 clip = projection_ * view_;
    for (int i = 0; i < 6; ++i) {
        const int row = i / 2;
        const double sign = i % 2 == 0 ? 1.0 : -1.0;
        double len = 0;
        for (int k = 0; k < 4; ++k) {
            planes_[i][k] = static_cast<double>(clip(3, k)) + sign * static_cast<double>(clip(row, k));
            if (k < 3) len += planes_[i][k] * planes_[i][k];
        }
        len = std::sqrt(len);
        for (int k = 0; k < 4; ++k)
            planes_[i][k] = len > 0 ? planes_[i][k] / len : 0.0;
    }
    lastMesh_ = nullptr;
    lastGpu_ = nullptr;
    fadeMaterial_ = nullptr;

    // Everything this camera sees, then opaque first (batched by state), blended far to near.
    items_.clear();
    const int mask = camera.cullingMask;
    world.ForEachOfType(engine::MeshRenderer::StaticType(), false, [&](engine::Component* c) {
        auto* r = static_cast<engine::MeshRenderer*>(c);
        if (!r->isActiveAndEnabled() || !OnLayer(r->object(), mask)) return;
        auto* holder = r->object().GetComponent<engine::MeshHolder>();
        const engine::Mesh* mesh = holder ? holder->sharedMesh.get() : nullptr;
        if (!mesh || mesh->triangles().empty()) return;
        const auto& materials = r->sharedMaterials();
        const engine::Material* m = materials.empty() ? nullptr : materials.front().get();
        DrawItem item{&ProgramFor(world, m), m, mesh, 0.0f, r->transform().localToWorldMatrix()};
        if (culling_ && !CanShow(world, item)) {
            ++stats.culled;
            return;
        }
        if (item.program->blend != BlendMode::Opaque) {
            const Vector3 p(item.model.m[12], item.model.m[13], item.model.m[14]);
            item.distance = (p - cameraPos_).SqrMagnitude();
        }
        items_.push_back(item);
    });
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool blendA = a.program->blend != BlendMode::Opaque,
                   blendB = b.program->blend != BlendMode::Opaque;
        if (a.program->queue != b.program->queue) return a.program->queue < b.program->queue;
        if (blendA != blendB) return !blendA;
        if (blendA && a.distance != b.distance) return a.distance > b.distance;
        if (a.program != b.program) return a.program < b.program;
        // Assets by their ids, not their addresses: the order of blended items at one distance (and of
        // coplanar opaque ones) shows in the frame, which must not depend on where the heap put them.
        if (a.material != b.material) return AssetOrder(a.material) < AssetOrder(b.material);
        return AssetOrder(a.mesh) < AssetOrder(b.mesh);
    });
    size_t firstBlended = 0;
    while (firstBlended < items_.size() && items_[firstBlended].program->blend == BlendMode::Opaque &&
           items_[firstBlended].program->queue < 3000)
        ++firstBlended;
    DrawItems(world, 0, firstBlended, stats);
    const Vector3 right = ct.right(), up = ct.up();
    DrawLines(world, mask, cameraPos_, stats);
    DrawItems(world, firstBlended, items_.size(), stats);
    DrawParticles(world, mask, right, up, stats);
}

// Conservative: an item is left out only when the sphere around its vertices is outside a side of the
// view, or beyond the fade's cut-off, by a margin that covers float error in the GPU's own arithmetic,
// so what is left out would not have touched a pixel. A NaN anywhere compares false and keeps the item.
bool SceneRenderer::CanShow(engine::World& world, const DrawItem& item) {
    if (item.mesh != lastMesh_) {
        lastMesh_ = item.mesh;
        lastGpu_ = &meshes_.Get(*item.mesh, instanceBuffer_, frame_);
    }
    const GpuMesh& gpu = *lastGpu_;
    const float* m = item.model.m;
    const double cx = m[0] * gpu.center[0] + m[4] * gpu.center[1] + m[8] * gpu.center[2] + m[12];
    const double cy = m[1] * gpu.center[0] + m[5] * gpu.center[1] + m[9] * gpu.center[2] + m[13];
    const double cz = m[2] * gpu.center[0] + m[6] * gpu.center[1] + m[10] * gpu.center[2] + m[14];
    const double scale2 = std::max({double(m[0]) * m[0] + double(m[1]) * m[1] + double(m[2]) * m[2],
                                    double(m[4]) * m[4] + double(m[5]) * m[5] + double(m[6]) * m[6],
                                    double(m[8]) * m[8] + double(m[9]) * m[9] + double(m[10]) * m[10]});
    const double radius = gpu.radius * std::sqrt(scale2);
    const double dx = cx - cameraPos_.x, dy = cy - cameraPos_.y, dz = cz - cameraPos_.z;
    const double margin = 1e-4 * (std::sqrt(dx * dx + dy * dy + dz * dz) + radius) + 1e-3;
    for (const double* p : planes_)
        if (p[0] * cx + p[1] * cy + p[2] * cz + p[3] < -(radius + margin)) return false;

    if (item.program != fadeProgram_ || !fadeProgram_) return true;
    // The fade program discards a fragment once clamp((d - inner) / max(outer - inner, 1e-4)) reaches
    // 1, d being its distance from _AsteroidOrigin: that is, from inner + max(outer - inner, 1e-4) on.
    if (item.material != fadeMaterial_ || !fadeMaterial_) {
        static const int originId = engine::Shader::PropertyToId("_AsteroidOrigin");
        static const int innerId = engine::Shader::PropertyToId("_InnerRadius");
        static const int outerId = engine::Shader::PropertyToId("_OuterRadius");
        const engine::Material* mat = item.material;
        const engine::Rendering& rendering = world.rendering();
        const Vector4 origin = mat && mat->HasProperty(originId) ? mat->GetVector(originId)
                                                                 : rendering.GetGlobalVector(originId);
        const float inner =
            mat && mat->HasProperty(innerId) ? mat->GetFloat(innerId) : rendering.GetGlobalFloat(innerId);
        const float outer =
            mat && mat->HasProperty(outerId) ? mat->GetFloat(outerId) : rendering.GetGlobalFloat(outerId);
        fadeMaterial_ = mat;
        fadeOrigin_[0] = origin.x, fadeOrigin_[1] = origin.y, fadeOrigin_[2] = origin.z;
        fadeBeyond_ = static_cast<double>(inner) + std::max(static_cast<double>(outer) - inner, 1e-4);
    }
    const double ox = cx - fadeOrigin_[0], oy = cy - fadeOrigin_[1], oz = cz - fadeOrigin_[2];
    const double nearest = std::sqrt(ox * ox + oy * oy + oz * oz) - radius;
    const double fadeMargin = 1e-4 * (std::fabs(nearest) + std::fabs(fadeBeyond_) + radius) + 1e-3;
    return !(nearest > fadeBeyond_ + fadeMargin);
}

void SceneRenderer::DrawSky(engine::World& world, engine::Camera& camera, FrameStats& stats) {
    auto* sky = camera.object().GetComponent<engine::CameraSkybox>();
    // Each of these cases leaves the colour the caller has just cleared to.
    if (!sky || !sky->isActiveAndEnabled() || !sky->material) return;
    const engine::Material* m = sky->material.get();
    const engine::Shader* shader = m->shader().get();
    const ProgramInfo* p = shader ? &programs_.ForShader(shader->name, {}) : nullptr;
    // Only programs written for the full-screen sky pass can draw it.
    if (!p || p->queue >= 1000) p = programs_.Named("sky_stars");
    if (!p) return;
    ApplyState(*p);
    // Must follow ApplyState, which would set both again from the program. With the depth test and
    // depth writes off, the sky fills the screen and leaves the cleared depth alone, so everything
    // later draws over it. The next ApplyState sets both anew.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    BindCommon(world, *p);
    SetMaterial(world, *p, m);
    // This vertex array has no attributes, but a core profile draws nothing unless one is bound.
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
}

// ---- Batched mesh draws

void SceneRenderer::DrawItems(engine::World& world, size_t begin, size_t end, FrameStats& stats) {
    size_t i = begin;
    while (i < end) {
        // Extends j over the run of items that share program, material and mesh. Sorted items A A
        // A B give two draws, one of three instances and one of a single instance.
        size_t j = i + 1;
        while (j < end && items_[j].program == items_[i].program &&
               items_[j].material == items_[i].material && items_[j].mesh == items_[i].mesh)
            ++j;
        const DrawItem& first = items_[i];
        const ProgramInfo& p = *first.program;
        // These three calls depend on their order: glUniform writes to the program in use, and
        // SetMaterial replaces the white texture that BindCommon binds.
        ApplyState(p);
        BindCommon(world, p);
        SetMaterial(world, p, first.material);
        const size_t count = j - i;
        // One 4x4 matrix, 16 floats, per instance, packed in item order.
        instanceData_.resize(count * 16);
        for (size_t k = 0; k < count; ++k)
            std::copy(items_[i + k].model.m, items_[i + k].model.m + 16, instanceData_.data() + k * 16);
        const size_t bytes = instanceData_.size() * sizeof(float);
        Grow(instanceBuffer_, bytes, instanceCapacity_);
        // Each batch overwrites the buffer from its start. Earlier draws are unaffected, because
        // GL behaves as if commands ran in the order they were issued.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
        const GpuMesh& gpu = meshes_.Get(*first.mesh, instanceBuffer_, frame_);
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
        ++stats.drawCalls;
        stats.instances += static_cast<int64_t>(count);
        // The count is widened before multiplying, so large batches do not overflow an int. Three
        // instances of a 36-index mesh add 3 * 36 / 3 = 36 triangles.
        stats.triangles += static_cast<int64_t>(count) * gpu.indexCount / 3;
        i = j;
    }
}

// ---- Particles

void SceneRenderer::DrawParticles(engine::World& world, int cullingMask, const Vector3& right,
                                  const Vector3& up, FrameStats& stats) {
    world.ForEachOfType(engine::ParticleSystem::StaticType(), false, [&](engine::Component* c) {
        auto* ps = static_cast<engine::ParticleSystem*>(c);
        if (!ps->isActiveAndEnabled() || ps->particleCount() == 0 || !OnLayer(ps->object(), cullingMask))
            return;
        const bool local = ps->simulationSpace == engine::ParticleSystemSimulationSpace::Local;
        const Matrix4x4 model = local ? ps->transform().localToWorldMatrix() : Matrix4x4::identity();
        const auto particles = ps->LiveParticles();
        particleData_.resize(particles.size() * kParticleFloats);
        float* d = particleData_.data();
        const bool fade = ps->colorOverLifetime.enabled;
        const engine::Color32 end = ps->colorOverLifetime.endColor;
        const float endScale = ps->sizeOverLifetime.endScale;
        const float stretch = std::max(ps->renderer.stretch, 0.0f);
        for (const engine::Particle& q : particles) {
            const Vector4 p = local ? model * Vector4(q.position.x, q.position.y, q.position.z, 1.0f)
                                    : Vector4(q.position.x, q.position.y, q.position.z, 1.0f);
            const Vector4 v = local ? model * Vector4(q.velocity.x, q.velocity.y, q.velocity.z, 0.0f)
                                    : Vector4(q.velocity.x, q.velocity.y, q.velocity.z, 0.0f);
            // Age 0 at birth, 1 at death.
            const float age = q.startLifetime > 0
                                  ? std::clamp(1.0f - q.remainingLifetime / q.startLifetime, 0.0f, 1.0f)
                                  : 0.0f;
            const engine::Color32 c = q.startColor;
            d[0] = p.x, d[1] = p.y, d[2] = p.z, d[3] = q.startSize * (1.0f + (endScale - 1.0f) * age);
            if (fade) {
                d[4] = Channel(c.r, end.r, age), d[5] = Channel(c.g, end.g, age);
                d[6] = Channel(c.b, end.b, age), d[7] = Channel(c.a, end.a, age);
            } else {
                d[4] = c.r / 255.0f, d[5] = c.g / 255.0f, d[6] = c.b / 255.0f, d[7] = c.a / 255.0f;
            }
            d[8] = v.x, d[9] = v.y, d[10] = v.z, d[11] = stretch;
            d += kParticleFloats;
        }
        const engine::Renderer* r = ps->object().GetComponent<engine::Renderer>();
        const engine::Material* m =
            r && !r->sharedMaterials().empty() ? r->sharedMaterials().front().get() : nullptr;
        const engine::Shader* shader = m ? m->shader().get() : nullptr;
        const bool alpha = shader && shader->name.find("Alpha") != std::string::npos;
        const ProgramInfo* p = programs_.Named(alpha ? "particles_alpha" : "particles_additive");
        if (!p) return;
        ApplyState(*p);
        BindCommon(world, *p);
        glUniform3f(p->program.location(Uniform::Right), right.x, right.y, right.z);
        glUniform3f(p->program.location(Uniform::Up), up.x, up.y, up.z);
        const size_t bytes = particleData_.size() * sizeof(float);
        Grow(particleInstances_, bytes, particleCapacity_);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), particleData_.data());
        glBindVertexArray(particleVao_);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particles.size()));
        ++stats.drawCalls;
        stats.particles += static_cast<int64_t>(particles.size());
    });
}

// ---- Lines: one ribbon per segment, facing the camera, all in one draw

void SceneRenderer::DrawLines(engine::World& world, int cullingMask, const Vector3& cameraPos,
                              FrameStats& stats) {
    lineData_.clear();
    world.ForEachOfType(engine::LineRenderer::StaticType(), false, [&](engine::Component* c) {
        auto* line = static_cast<engine::LineRenderer*>(c);
        const auto& points = line->positions();
        if (!line->isActiveAndEnabled() || points.size() < 2 || !OnLayer(line->object(), cullingMask)) return;
        const Matrix4x4 model =
            line->useWorldSpace ? Matrix4x4::identity() : line->transform().localToWorldMatrix();
        const size_t segments = points.size() - 1 + (line->loop ? 1 : 0);
        auto at = [&](size_t i) {
            const Vector3& p = points[i % points.size()];
            const Vector4 w = model * Vector4(p.x, p.y, p.z, 1.0f);
            return Vector3(w.x, w.y, w.z);
        };
        for (size_t s = 0; s < segments; ++s) {
            const float t0 = static_cast<float>(s) / static_cast<float>(segments);
            const float t1 = static_cast<float>(s + 1) / static_cast<float>(segments);
            const Vector3 a = at(s), b = at(s + 1);
            const Vector3 side = Vector3::Cross(b - a, cameraPos - a).Normalized();
            const float w0 = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t0);
            const float w1 = 0.5f * (line->startWidth + (line->endWidth - line->startWidth) * t1);
            const engine::Color c0 = engine::Color::Lerp(line->startColor, line->endColor, t0);
            const engine::Color c1 = engine::Color::Lerp(line->startColor, line->endColor, t1);
            // Two triangles: (a-, a+, b+) and (a-, b+, b-).
            const Vector3 centres[6] = {a, a, b, a, b, b};
            const Vector3 offsets[6] = {side * -w0, side * w0, side * w1, side * -w0, side * w1, side * -w1};
            const float edges[6] = {-1, 1, 1, -1, 1, -1};
            const engine::Color colors[6] = {c0, c0, c1, c0, c1, c1};
            for (int k = 0; k < 6; ++k) {
                const float v[kLineFloats] = {centres[k].x, centres[k].y, centres[k].z, offsets[k].x,
                                              offsets[k].y, offsets[k].z, edges[k],     colors[k].r,
                                              colors[k].g,  colors[k].b,  colors[k].a};
                lineData_.insert(lineData_.end(), v, v + kLineFloats);
            }
        }
    });
    if (lineData_.empty()) return;
    const ProgramInfo* p = programs_.Named("line");
    if (!p) return;
    ApplyState(*p);
    BindCommon(world, *p);
    glUniform2f(p->program.location(Uniform::ScreenSize), static_cast<float>(viewportWidth_),
                static_cast<float>(viewportHeight_));
    const size_t bytes = lineData_.size() * sizeof(float);
    Grow(lineBuffer_, bytes, lineCapacity_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), lineData_.data());
    glBindVertexArray(lineVao_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(lineData_.size() / kLineFloats));
    ++stats.drawCalls;
}

// ---- GL state and uniforms

const ProgramInfo& SceneRenderer::ProgramFor(engine::World& world, const engine::Material* m) {
    // A missing material or shader turns into an empty name, which selects the default program.
    // The caller may keep the address of the result, because the library holds each ProgramInfo in
    // its own allocation.
    const engine::Shader* shader = m ? m->shader().get() : nullptr;
    return programs_.ForShader(shader ? std::string_view(shader->name) : std::string_view(),
                               [&world](const std::string& message) { world.log().Warning(message); });
}

void SceneRenderer::ApplyState(const ProgramInfo& p) {
    glUseProgram(p.program.handle());
    if (p.depthTest)
        glEnable(GL_DEPTH_TEST);
    else
        glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(p.depthWrite ? GL_TRUE : GL_FALSE);
    switch (p.cull) {
        case CullMode::Back:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
            break;
        case CullMode::Front:
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            break;
        case CullMode::None:
            glDisable(GL_CULL_FACE);
            break;
    }
    switch (p.blend) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Added light adds to the glow mask too: shots, flames and streaks glow.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE);
            break;
    }
}

void SceneRenderer::BindCommon(engine::World& world, const ProgramInfo& p) {
    (void)world;
    const GlProgram& g = p.program;
    glUniformMatrix4fv(g.location(Uniform::View), 1, GL_FALSE, view_.m);
    glUniformMatrix4fv(g.location(Uniform::Projection), 1, GL_FALSE, projection_.m);
    glUniform3f(g.location(Uniform::CameraPos), cameraPos_.x, cameraPos_.y, cameraPos_.z);
    glUniform1f(g.location(Uniform::Time), time_);
    if (g.location(Uniform::LightCount) >= 0) {
        // With no light in the scene, a soft light from over the viewer's shoulder keeps shapes readable.
        if (lightCount_ == 0) {
            const Vector4 dir(0.4f, -0.8f, 0.45f, 0.0f), col(0.9f, 0.9f, 0.9f, 0.0f);
            glUniform1i(g.location(Uniform::LightCount), 1);
            glUniform4fv(g.location(Uniform::LightDir), 1, &dir.x);
            glUniform4fv(g.location(Uniform::LightColor), 1, &col.x);
        } else {
            glUniform1i(g.location(Uniform::LightCount), lightCount_);
            glUniform4fv(g.location(Uniform::LightDir), lightCount_, &lightDir_[0].x);
            glUniform4fv(g.location(Uniform::LightColor), lightCount_, &lightColor_[0].x);
        }
    }
    glUniform3f(g.location(Uniform::Ambient), 0.22f, 0.22f, 0.26f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, whiteTexture_);
    glUniform1i(g.location(Uniform::Texture0), 0);
    glUniform1f(g.location(Uniform::Texture0Srgb), 0.0f);
    if (g.location(Uniform::SkyNoise) >= 0) {
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_CUBE_MAP, skyNoise_);
        glUniform1i(g.location(Uniform::SkyNoise), 1);
        glActiveTexture(GL_TEXTURE0);
    }
}

void SceneRenderer::SetMaterial(engine::World& world, const ProgramInfo& p, const engine::Material* m) {
    const engine::Rendering& rendering = world.rendering();
    static const int mainTex = engine::Shader::PropertyToId("_MainTex");
    const engine::Texture* texture = m ? m->GetTexture(mainTex).get() : nullptr;
    const GpuTexture* gpu = textures_.Get(dynamic_cast<const engine::Texture2D*>(texture), frame_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, gpu ? gpu->handle : texture ? patternTexture_ : whiteTexture_);
    glUniform1f(p.program.location(Uniform::Texture0Srgb), gpu && gpu->srgb ? 1.0f : 0.0f);
    const engine::Vector2 scale = m ? m->GetTextureScale(mainTex) : engine::Vector2(1, 1);
    const engine::Vector2 offset = m ? m->GetTextureOffset(mainTex) : engine::Vector2(0, 0);
    glUniform4f(p.program.location(Uniform::MainTexST), scale.x, scale.y, offset.x, offset.y);
    for (const PropertyUniform& u : p.program.properties()) {
        const bool fromMaterial = m && m->HasProperty(u.propertyId);
        if (u.isFloat) {
            glUniform1f(u.location,
                        fromMaterial ? m->GetFloat(u.propertyId) : rendering.GetGlobalFloat(u.propertyId));
        } else {
            Vector4 v = fromMaterial ? m->GetVector(u.propertyId) : rendering.GetGlobalVector(u.propertyId);
            // An object with no material (or no colour) draws white, not black.
            if (!fromMaterial && u.propertyId == ColorId()) v = Vector4(1, 1, 1, 1);
            glUniform4f(u.location, v.x, v.y, v.z, v.w);
        }
    }
}

}  // namespace kosmara::viewer
