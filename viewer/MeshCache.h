// GPU copies of engine meshes: one vertex array per mesh, rebuilt when the mesh's version changes and
// released when the mesh is gone.
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {
class Mesh;
}

namespace kosmara::viewer {

struct GpuMesh {
    unsigned vao = 0, vertexBuffer = 0, indexBuffer = 0;
    int indexCount = 0;
    // A sphere around every vertex, in the mesh's own space (from the vertices uploaded, not from
    // the mesh's bounds, which code may set to anything).
    float center[3] = {0, 0, 0};
    float radius = 0;
    uint64_t version = ~uint64_t{0};
    uint32_t generation = 0;
    uint64_t lastUsedFrame = 0;
};

class MeshCache {
public:
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The buffers of `mesh`, uploaded or refreshed as needed. `instanceBuffer` is bound to attributes
    // 4-7 (a per-instance model matrix) of every mesh's vertex array.
    const GpuMesh& Get(const engine::Mesh& mesh, unsigned instanceBuffer, uint64_t frame);
    // Drops buffers of meshes not drawn for a while (destroyed meshes among them).
    void Collect(uint64_t frame);
    size_t size() const { return meshes_.size(); }

private:
    void Upload(const engine::Mesh& mesh, GpuMesh& gpu, unsigned instanceBuffer);
    static void Release(GpuMesh& gpu);
    std::unordered_map<uint32_t, GpuMesh> meshes_;  // by object slot index
};

}  // namespace kosmara::viewer
