// glTF meshes: the shipped model reads with its triangles facing outwards, and paths that would leave
// the models folder or name another kind of file are refused before anything is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/GltfMesh.h"
#include "engine/data/Mesh.h"

using namespace engine;

namespace {

const std::filesystem::path kContent = KOSMARA_CONTENT_DIR;

TEST(GltfMeshTest, TheDartReadsWithEveryTriangleFacingOutwards) {
    std::filesystem::path file;
    std::string why;
    ASSERT_TRUE(GltfMesh::Resolve(kContent, "Dart.gltf", file, why)) << why;
    Mesh mesh;
    ASSERT_TRUE(GltfMesh::Load(file, mesh, why)) << why;
    ASSERT_EQ(mesh.triangles().size() % 3, 0u);
    EXPECT_EQ(mesh.triangles().size(), 36u);
    // The engine's front side is where Cross(b - a, c - a) points; for a closed hull that is away from
    // its centre, after the mirror from glTF's right-handed space.
    Vector3 centre = Vector3::zero();
    for (const Vector3& v : mesh.vertices())
        centre = centre + v;
    centre = centre / static_cast<float>(mesh.vertices().size());
    const auto& v = mesh.vertices();
    const auto& t = mesh.triangles();
    for (size_t i = 0; i < t.size(); i += 3) {
        const Vector3 a = v[t[i]], b = v[t[i + 1]], c = v[t[i + 2]];
        const Vector3 n = Vector3::Cross(b - a, c - a);
        EXPECT_GT(Vector3::Dot(n, (a + b + c) / 3.0f - centre), 0.0f) << "triangle " << i / 3;
    }
    EXPECT_GT(mesh.bounds().extents.z, 4.0f);  // nose at +z in both spaces
}

TEST(GltfMeshTest, PathsOutsideTheModelsFolderOrOfOtherFilesAreRefused) {
    struct Case {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"../assets/models.json", "\"..\""},
        {"/etc/passwd.gltf", "absolute"},
        {"Dart.obj", ".gltf or .glb"},
        {"Missing.gltf", "no model file"},
        {"", "empty"},
    };
    for (const Case& c : cases) {
        std::filesystem::path file;
        std::string why;
        EXPECT_FALSE(GltfMesh::Resolve(kContent, c.path, file, why)) << c.path;
        EXPECT_FALSE(why.empty()) << c.path;
    }
}

TEST(GltfMeshTest, ABrokenFileLeavesTheMeshAsItWas) {
    const auto dir = std::filesystem::temp_directory_path() / "kosmara-gltf-test";
    std::filesystem::create_directories(dir);
    const auto file = dir / "broken.gltf";
    std::ofstream(file)
        << "{\"asset\": {\"version\": \"2.0\"}, \"meshes\": [{\"primitives\": [{\"attributes\": "
           "{\"POSITION\": 7}}]}]}";
    Mesh mesh;
    mesh.SetPrimitive(PrimitiveType::Cube);
    const size_t before = mesh.triangles().size();
    std::string why;
    EXPECT_FALSE(GltfMesh::Load(file, mesh, why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(mesh.triangles().size(), before);
}

}  // namespace
