// glTF files built to break the reader: every index, offset, stride and count past its buffer, buffers
// that name nothing, files outside the content folder, FIFOs and shell words as buffer names. Each is a
// refused model with its reason and the mesh as it was; none crashes, blocks or reads out of bounds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/GltfMesh.h"
#include "engine/data/Mesh.h"

using namespace engine;

namespace {

namespace fs = std::filesystem;

// One triangle: 3 float positions (36 bytes) then 3 uint16 indices (6 bytes) in tri.bin (44 bytes).
constexpr const char* kPositions = R"({"buffer": 0, "byteOffset": 0, "byteLength": 36})";
// The positions end at byte 36 and the indices at 36 + 6 = 42, so the last two of the buffer's 44
// bytes belong to neither view.
constexpr const char* kIndices = R"({"buffer": 0, "byteOffset": 36, "byteLength": 6})";

// Each member is a raw piece of glTF text that Write pastes into the model. The defaults together
// make a readable triangle, so a test that changes one member knows which change caused the
// refusal.
struct Parts {
    std::string uri = "tri.bin";
    std::string positionView = kPositions;
    std::string indexView = kIndices;
    std::string positionAccessor = R"({"bufferView": 0, "componentType": 5126, "count": 3, "type": "VEC3"})";
    std::string indexAccessor = R"({"bufferView": 1, "componentType": 5123, "count": 3, "type": "SCALAR"})";
    // The primitive's index accessor, by position in the accessors array: 0 is the positions, 1
    // the indices, and there is no other.
    std::string indices = "1";
};

class GltfHostileTest : public ::testing::Test {
protected:
    GltfHostileTest() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root_ = fs::temp_directory_path() / ("kosmara-GltfHostileTest-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "content/models");
        std::ofstream bin(root_ / "content/models/tri.bin", std::ios::binary);
        const float p[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
        // The fourth index is padding: 36 + 4 * 2 = 44 bytes, the byteLength that Write declares
        // for the buffer.
        const uint16_t i[4] = {0, 1, 2, 0};
        bin.write(reinterpret_cast<const char*>(p), sizeof p);
        bin.write(reinterpret_cast<const char*>(i), sizeof i);
        fs::copy_file(root_ / "content/models/tri.bin", root_ / "outside.bin");
    }
    ~GltfHostileTest() override { fs::remove_all(root_); }

    // Replaces the same model.gltf on each call. The stream is a temporary, so it is closed at the
    // end of the statement and the file is complete before its path is returned. Nothing is
    // escaped, so a uri must not hold quotes or backslashes.
    fs::path Write(const Parts& p) {
        const fs::path file = root_ / "content/models/model.gltf";
        std::ofstream(file) << R"({"asset": {"version": "2.0"}, "buffers": [{"uri": ")" << p.uri
                            << R"(", "byteLength": 44}], "bufferViews": [)" << p.positionView << ", "
                            << p.indexView << R"(], "accessors": [)" << p.positionAccessor << ", "
                            << p.indexAccessor
                            << R"(], "meshes": [{"primitives": [{"attributes": {"POSITION": 0}, "indices": )"
                            << p.indices << "}]}]}";
        return file;
    }
    // Loads with the content folder as the buffers' bounds; the mesh keeps its cube on failure.
    bool Load(const Parts& p, std::string& why) {
        Mesh mesh;
        // The mesh starts out filled so that a refused load which cleared or replaced its
        // triangles shows up as a changed count.
        mesh.SetPrimitive(PrimitiveType::Cube);
        const size_t before = mesh.triangles().size();
        const bool ok = GltfMesh::Load(Write(p), mesh, why, root_ / "content");
        if (!ok) EXPECT_EQ(mesh.triangles().size(), before);
        // triangles() holds one entry per corner, so the single triangle gives 3.
        if (ok) EXPECT_EQ(mesh.triangles().size(), 3u);
        return ok;
    }
    // Only root_/content is passed to the loader as the bound; what lies directly in root_ counts
    // as outside it.
    fs::path root_;
};

// Shows that the unchanged template loads; without this the refusals below could come from a
// mistake in the template itself.
TEST_F(GltfHostileTest, TheBaselineTriangleReads) {
    std::string why;
    EXPECT_TRUE(Load(Parts(), why)) << why;
}

TEST_F(GltfHostileTest, EveryIndexOffsetStrideAndCountIsChecked) {
    struct Case {
        const char* name;
        // Pointer to the one member of Parts that the case replaces with value.
        std::string Parts::*part;
        std::string value;
        const char* reason;
    };
    // Sums that would wrap in 64 bits are the subtle cases. The view offset is 2^64 - 16, and
    // adding 36 wraps to 20, which seems to fit in 44 bytes. The accessor offset is 2^64 - 12, and
    // adding 36 wraps to 24, inside the 36-byte view. A count of 2^62 times 12 bytes wraps to 0.
    // The plain overruns are 40 + 36 = 76 over 44, 4 + 36 = 40 over 36, and three 4-byte indices,
    // 12 bytes, over 6.
    const Case cases[] = {
        {"view names a missing buffer", &Parts::positionView, R"({"buffer": 5, "byteLength": 36})", "buffer"},
        {"view names a negative buffer", &Parts::indexView, R"({"buffer": -1, "byteLength": 6})", "buffer"},
        {"view past its buffer", &Parts::positionView, R"({"buffer": 0, "byteOffset": 40, "byteLength": 36})",
         "past"},
        {"view offset near 2^64", &Parts::positionView,
         R"({"buffer": 0, "byteOffset": 18446744073709551600, "byteLength": 36})", ""},
        {"accessor offset near 2^64", &Parts::positionAccessor,
         R"({"bufferView": 0, "byteOffset": 18446744073709551604, "componentType": 5126, "count": 3, "type": "VEC3"})",
         ""},
        {"accessor count near 2^62", &Parts::positionAccessor,
         R"({"bufferView": 0, "componentType": 5126, "count": 4611686018427387904, "type": "VEC3"})", ""},
        {"accessor past its view", &Parts::positionAccessor,
         R"({"bufferView": 0, "byteOffset": 4, "componentType": 5126, "count": 3, "type": "VEC3"})", "past"},
        {"accessor names a missing view", &Parts::positionAccessor,
         R"({"bufferView": 9, "componentType": 5126, "count": 3, "type": "VEC3"})", ""},
        {"stride below the element", &Parts::positionView,
         R"({"buffer": 0, "byteLength": 36, "byteStride": 4})", ""},
        {"indices past their view", &Parts::indexAccessor,
         R"({"bufferView": 1, "componentType": 5125, "count": 3, "type": "SCALAR"})", "past"},
        {"index accessor out of range", &Parts::indices, "7", ""},
        {"index accessor names a missing view", &Parts::indexAccessor,
         R"({"bufferView": 7, "componentType": 5123, "count": 3, "type": "SCALAR"})", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh defaults for each case, so an earlier replacement can't cause a later refusal.
        Parts p;
        p.*c.part = c.value;
        std::string why;
        EXPECT_FALSE(Load(p, why));
        EXPECT_FALSE(why.empty());
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
}

TEST_F(GltfHostileTest, BufferFilesAreRegularFilesInsideTheContentFolder) {
    // Nothing opens this FIFO for writing, so an ordinary open for reading would wait forever; its
    // kind has to be found out before it is opened.
    ASSERT_EQ(::mkfifo((root_ / "content/models/fifo.bin").c_str(), 0600), 0);
    // The link's own path lies inside the content folder and only its target is outside, so
    // comparing the uri's text isn't enough to refuse it.
    fs::create_symlink(root_ / "outside.bin", root_ / "content/models/link.bin");
    fs::create_directories(root_ / "content/models/folder.bin");
    const fs::path marker = root_ / "ran";
    const std::pair<std::string, const char*> cases[] = {
        {"../../outside.bin", "leaves the content folder"},
        {root_.string() + "/outside.bin", ""},  // looked for under the model's folder
        {"link.bin", "leaves the content folder"},
        {"fifo.bin", "it is a FIFO, not a regular file"},  // refused without blocking
        {"folder.bin", "it is a folder"},
        {"missing.bin", ""},
        // tinygltf's own lookup would run this through the shell's word expansion.
        {"$(touch " + marker.string() + ").bin", ""},
        {"~/x.bin", ""},
    };
    for (const auto& [uri, reason] : cases) {
        SCOPED_TRACE(uri);
        Parts p;
        p.uri = uri;
        std::string why;
        EXPECT_FALSE(Load(p, why));
        EXPECT_NE(why.find(reason), std::string::npos) << why;
    }
    // A refusal alone wouldn't show that the touch command never ran, since the load could fail
    // after running it; the absent marker does.
    EXPECT_FALSE(fs::exists(marker));
    // A buffer in a folder beside the model's, still inside the content folder, reads.
    fs::create_directories(root_ / "content/shared");
    fs::copy_file(root_ / "content/models/tri.bin", root_ / "content/shared/tri.bin");
    Parts shared;
    // Leaving the model's own folder is allowed: models/../shared/tri.bin still resolves inside
    // content, so a rule that refused every ".." would fail here.
    shared.uri = "../shared/tri.bin";
    std::string why;
    EXPECT_TRUE(Load(shared, why)) << why;
}

}  // namespace
