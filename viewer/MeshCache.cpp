// Interleaved position, normal and uv; 32-bit indices.
#include "viewer/MeshCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/data/Mesh.h"

namespace kosmara::viewer {

// Keeps one vertex array with its vertex and index buffers for each mesh slot, and hands them out
// for drawing. Get compares the stored generation and version with the mesh's, and goes through
// Upload only when one differs; Release empties an entry. Get also stamps the frame, which Collect
// reads to drop entries left unused. Uploading, releasing and destruction make GL calls, so the
// context must still be current when the cache is destroyed.
MeshCache::~MeshCache() {
    for (auto& [index, gpu] : meshes_)
        Release(gpu);
}

void MeshCache::Release(GpuMesh& gpu) {
    if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    // Back to the defaults, so the zero vao makes the next Upload generate new names.
    gpu = GpuMesh{};
}

// The reference stays good until Collect erases the entry. instanceBuffer is used only when an
// upload happens; a cached vertex array keeps the one it was built with.
const GpuMesh& MeshCache::Get(const engine::Mesh& mesh, unsigned instanceBuffer, uint64_t frame) {
    GpuMesh& gpu = meshes_[mesh.id().index];
    if (gpu.generation != mesh.id().generation || gpu.version != mesh.version()) {
        // Another generation means the slot now holds a different mesh; a mere version change
        // refills the existing buffers under the same names.
        if (gpu.generation != mesh.id().generation) Release(gpu);
        Upload(mesh, gpu, instanceBuffer);
        gpu.generation = mesh.id().generation;
        gpu.version = mesh.version();
    }
    gpu.lastUsedFrame = frame;
    return gpu;
}

void MeshCache::Upload(const engine::Mesh& mesh, GpuMesh& gpu, unsigned instanceBuffer) {
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
    }
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uv();
    // Zero-filled, so vertices beyond the end of the normals or uv keep zeros there.
    std::vector<float> data(v.size() * 8, 0.0f);
    for (size_t i = 0; i < v.size(); ++i) {
        float* d = &data[i * 8];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        if (i < n.size()) d[3] = n[i].x, d[4] = n[i].y, d[5] = n[i].z;
        if (i < uv.size()) d[6] = uv[i].x, d[7] = uv[i].y;
    }
    // Centred on the box around the vertices; the radius reaches the farthest one.
    if (!v.empty()) {
        engine::Vector3 lo = v.front(), hi = v.front();
        for (const engine::Vector3& p : v)
            lo = engine::Vector3::Min(lo, p), hi = engine::Vector3::Max(hi, p);
        const engine::Vector3 c = (lo + hi) * 0.5f;
        double r2 = 0;
        for (const engine::Vector3& p : v) {
            const double dx = p.x - c.x, dy = p.y - c.y, dz = p.z - c.z;
            r2 = std::max(r2, dx * dx + dy * dy + dz * dz);
        }
        gpu.center[0] = c.x, gpu.center[1] = c.y, gpu.center[2] = c.z;
        // Slightly enlarged, so that rounding to float does not leave the farthest vertex outside.
        gpu.radius = static_cast<float>(std::sqrt(r2)) * (1.0f + 1e-5f);
    } else {
        gpu.center[0] = gpu.center[1] = gpu.center[2] = 0;
        gpu.radius = 0;
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
    // Attribute pointers record the array buffer bound at the call, so this bind must come after
    // attributes 0-2 and before 4-7.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(4 + c);
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, 16 * sizeof(float),
                              reinterpret_cast<void*>(static_cast<uintptr_t>(c) * 4 * sizeof(float)));
        // Advances once per instance, not per vertex.
        glVertexAttribDivisor(4 + c, 1);
    }
    const auto& t = mesh.triangles();
    // The index buffer binding is part of the vertex array's state, so it is made before the array
    // is unbound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(t.size() * sizeof(int32_t)), t.data(),
                 GL_STATIC_DRAW);
    gpu.indexCount = static_cast<int>(t.size());
    glBindVertexArray(0);
}

void MeshCache::Collect(uint64_t frame) {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        // An entry last used in frame 10 survives through frame 130 and goes at 131.
        if (frame > it->second.lastUsedFrame + 120) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kosmara::viewer
