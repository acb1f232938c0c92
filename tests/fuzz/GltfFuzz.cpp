// Fuzz target: arbitrary bytes as a glTF model (.glb when they start with the binary magic, else
// .gltf). Reading never crashes, reads out of bounds or throws; a model that reads gives a mesh whose
// triangles all name its vertices.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/GltfMesh.h"
#include "engine/data/Mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    static const fs::path dir = [] {
        std::string pattern = (fs::temp_directory_path() / "kosmara-gltf-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    const bool binary = size >= 4 && std::string(reinterpret_cast<const char*>(data), 4) == "glTF";
    const fs::path file = dir / (binary ? "model.glb" : "model.gltf");
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::Mesh mesh;
    std::string why;
    if (engine::GltfMesh::Load(file, mesh, why, dir)) {
        const auto vertices = static_cast<int32_t>(mesh.vertices().size());
        for (int32_t t : mesh.triangles())
            if (t < 0 || t >= vertices) {
                std::fprintf(stderr, "gltf fuzz: triangle corner %d of %d vertices\n", t, vertices);
                std::abort();
            }
    } else if (why.empty()) {
        std::fprintf(stderr, "gltf fuzz: refused without a reason\n");
        std::abort();
    }
    fs::remove(file);
    return 0;
}
