// Draws a world's render-side state with OpenGL: every enabled camera by depth (clear flags, culling
// mask, field of view), mesh renderers batched by program, material and mesh into instanced draws,
// particle systems as instanced billboards, line renderers as camera-facing ribbons, and camera
// sky-boxes. It only reads the world; every GL object is its own. Once warm it allocates nothing per
// frame: the item and instance arrays keep their capacity.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "viewer/FrameStats.h"
#include "viewer/MeshCache.h"
#include "viewer/ProgramLibrary.h"
#include "viewer/TextureCache.h"

namespace engine {
class World;
class Camera;
class Material;
class Mesh;
}  // namespace engine

namespace kosmara::viewer {

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current GL context. False with `error` when the programs cannot be loaded.
    bool Init(const std::string& contentRoot, std::string& error);
    // Draws every camera of `world` into the bound framebuffer of `width` x `height` pixels.
    void Render(engine::World& world, int width, int height, FrameStats& stats);

    ProgramLibrary& programs() { return programs_; }
    // Leaves out mesh items that cannot show (on by default): wholly outside the camera's view, or,
    // with the fading asteroid program, wholly beyond its material's outer radius, where every
    // fragment is discarded. The picture is the same either way; off is for tests that prove it.
    void SetCulling(bool on) { culling_ = on; }
    // With a glow mask, alpha says how much a pixel may glow: emission, stars and added light (shots,
    // flames) write it, lit surfaces do not, and clears set 0. Without, alpha stays 1.
    void SetGlowMask(bool on) { glowMask_ = on; }
    TextureCache& textures() { return textures_; }
    uint64_t frame() const { return frame_; }

private:
    struct DrawItem {
        const ProgramInfo* program;
        const engine::Material* material;
        const engine::Mesh* mesh;
        float distance;  // from the camera, for blended items
        engine::Matrix4x4 model;
    };

    bool CanShow(engine::World& world, const DrawItem& item);
    void RenderCamera(engine::World& world, engine::Camera& camera, int width, int height, FrameStats& stats);
    void CollectLights(engine::World& world);
    void DrawSky(engine::World& world, engine::Camera& camera, FrameStats& stats);
    void DrawItems(engine::World& world, size_t begin, size_t end, FrameStats& stats);
    void DrawParticles(engine::World& world, int cullingMask, const engine::Vector3& right,
                       const engine::Vector3& up, FrameStats& stats);
    void DrawLines(engine::World& world, int cullingMask, const engine::Vector3& cameraPos,
                   FrameStats& stats);
    void BakeSkyNoise();
    void ApplyState(const ProgramInfo& p);
    void BindCommon(engine::World& world, const ProgramInfo& p);
    void SetMaterial(engine::World& world, const ProgramInfo& p, const engine::Material* m);
    const ProgramInfo& ProgramFor(engine::World& world, const engine::Material* m);

    ProgramLibrary programs_;
    MeshCache meshes_;
    TextureCache textures_;
    unsigned instanceBuffer_ = 0;
    size_t instanceCapacity_ = 0;
    unsigned particleVao_ = 0, particleCorners_ = 0, particleInstances_ = 0;
    size_t particleCapacity_ = 0;
    unsigned lineVao_ = 0, lineBuffer_ = 0;
    size_t lineCapacity_ = 0;
    unsigned skyVao_ = 0;
    unsigned whiteTexture_ = 0;
    unsigned patternTexture_ = 0;  // stands in for a main texture that carries no pixels
    unsigned skyNoise_ = 0;        // the star sky's nebula noise, a cube map baked at start
    uint64_t frame_ = 0;
    float time_ = 0;
    int viewportWidth_ = 1, viewportHeight_ = 1;

    bool culling_ = true;
    bool glowMask_ = false;
    const ProgramInfo* fadeProgram_ = nullptr;  // "asteroid_fade", if the library has it

    // Per camera, reused.
    engine::Matrix4x4 view_, projection_;
    double planes_[6][4] = {};                // the view's sides as unit normals pointing in, and offsets
    const engine::Mesh* lastMesh_ = nullptr;  // the mesh the last item's bounds came from
    const GpuMesh* lastGpu_ = nullptr;
    const engine::Material* fadeMaterial_ = nullptr;  // the material fadeOrigin_/fadeBeyond_ are of
    double fadeOrigin_[3] = {};
    double fadeBeyond_ = 0;
    engine::Vector3 cameraPos_;
    std::vector<DrawItem> items_;
    std::vector<float> instanceData_;
    std::vector<float> particleData_;
    std::vector<float> lineData_;
    std::vector<engine::Camera*> cameras_;
    int lightCount_ = 0;
    engine::Vector4 lightDir_[4];
    engine::Vector4 lightColor_[4];
};

}  // namespace kosmara::viewer
