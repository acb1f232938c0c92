// Texture images: a shipped PNG reads into exact pixels, and a file that is missing, cut short,
// corrupt, of another size than its asset says or not a PNG at all is an error at the asset's "image".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/content/AssetCatalogue.h"
#include "engine/content/PngTexture.h"
#include "engine/core/EngineTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Texture2D.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

// Checks how PNG images become the pixels of texture assets. The fixture builds a temporary
// content folder; a test writes the image first and then one asset entry, and an AssetCatalogue
// reads both and returns its errors. Good images are compared by pixel, while a table of bad ones
// must each give a single error and no asset. Two tests work without that folder: one decodes a
// shipped PNG directly, the other loads the shipped assets.
const std::filesystem::path kContent = KOSMARA_CONTENT_DIR;

// A file that cannot be opened gives an empty string, not an error of its own.
std::string ReadBytes(const std::filesystem::path& p) {
    // Binary mode keeps each byte as it is, where text mode may translate line endings on some
    // platforms.
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Pixels are four bytes each, row after row: in a 64-wide image (24, 32) starts at byte (32 * 64 +
// 24) * 4 = 8288. Nothing checks the range, so x and y must lie inside the image.
const uint8_t* Pixel(const Texture2D& t, int x, int y) {
    return t.pixels().data() + (static_cast<size_t>(y) * t.width + x) * 4;
}

// A content folder of one asset file naming textures/Image.png, whose bytes the case writes.
class PngTextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The entries name their type as the text "Texture2D", so the engine's types are
        // registered before any catalogue reads one.
        RegisterEngineTypes(TypeRegistry::Global());
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        root_ = std::filesystem::temp_directory_path() /
                ("kosmara-png-" + std::to_string(getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(root_);
        // A parameterized test has a '/' in its name, which makes root_ a nested folder;
        // create_directories makes the parents as well.
        std::filesystem::create_directories(root_ / "assets");
        std::filesystem::create_directories(root_ / "textures");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    std::vector<ContentError> Load(const std::string& entry, AssetCatalogue& catalogue) {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the catalogue reads it. The brackets make the entry element 0 of a list, hence the
        // pointer /0/image in the errors.
        std::ofstream(root_ / "assets" / "t.json") << "[" << entry << "]";
        // The second argument is the folder name that errors show, so they say assets/t.json and
        // not the temporary path.
        return catalogue.AddFolder(root_ / "assets", "assets");
    }
    void WriteImage(const std::string& bytes) {
        std::ofstream(root_ / "textures" / "Image.png", std::ios::binary) << bytes;
    }

    std::filesystem::path root_;
};

TEST_F(PngTextureTest, AShippedImageReadsIntoItsPixelsTopRowFirst) {
    WriteImage(ReadBytes(kContent / "textures" / "IconCannon.png"));
    AssetCatalogue catalogue;
    const auto errors =
        Load(R"({"type": "Texture2D", "name": "Icon", "width": 64, "height": 64, "image": "Image.png"})",
             catalogue);
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    const auto found = catalogue.Match("Icon", Texture2D::StaticType());
    ASSERT_EQ(found.size(), 1u);
    // The cast is sound because Match was asked for Texture2D only.
    const auto& t = static_cast<const Texture2D&>(*found[0]);
    ASSERT_EQ(t.pixels().size(), 64u * 64u * 4u);
    // The tool's cannon icon: two bolts left and right of the middle, transparent elsewhere.
    const uint8_t* bolt = Pixel(t, 24, 32);
    EXPECT_EQ(bolt[0], 255);
    EXPECT_EQ(bolt[1], 220);
    EXPECT_EQ(bolt[2], 120);
    EXPECT_EQ(bolt[3], 255);
    EXPECT_EQ(Pixel(t, 32, 32)[3], 0);
    EXPECT_EQ(Pixel(t, 24, 2)[3], 0);  // above the bolts: row 0 is the image's top
    // The entry does not mention `linear`, so this is the value it has by default.
    EXPECT_FALSE(t.linear);
}

TEST_F(PngTextureTest, AnImageWithoutAlphaReadsOpaque) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(PngTexture::Decode(ReadBytes(kContent / "textures" / "Stars.png"), rgba, w, h, why)) << why;
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
    // Starts at the first alpha byte and steps a whole pixel. ASSERT stops at the first wrong one,
    // where EXPECT could report 65536 failures.
    for (size_t i = 3; i < rgba.size(); i += 4)
        ASSERT_EQ(rgba[i], 255) << "pixel " << i / 4;
}

struct BadCase {
    const char* name;
    std::string bytes;  // of textures/Image.png; empty: no file
    const char* entry;
    const char* reason;  // part of the error text
};

std::vector<BadCase> BadCases() {
    const std::string good = ReadBytes(kContent / "textures" / "IconCannon.png");
    std::string corrupt = good;
    // XOR with a non-zero value is certain to change the byte, and the length stays the same, so
    // this case differs from the truncated one.
    corrupt[corrupt.size() / 2] = static_cast<char>(corrupt[corrupt.size() / 2] ^ 0x5a);
    // An entry that fits the intact image, so in the cases that use it only the bytes can be at
    // fault.
    const char* ok = R"({"type": "Texture2D", "name": "T", "width": 64, "height": 64, "image": "Image.png"})";
    return {
        {"truncated", good.substr(0, good.size() / 2), ok, "unreadable PNG"},
        {"corrupt", corrupt, ok, "unreadable PNG"},
        {"wrong size", good,
         R"({"type": "Texture2D", "name": "T", "width": 32, "height": 64, "image": "Image.png"})",
         "the image is 64 x 64, the asset says 32 x 64"},
        {"not a PNG", "GIF89a not really", ok, "not a PNG image"},
        {"empty file", std::string(), ok, "not a PNG image"},
        {"missing", std::string(),
         R"({"type": "Texture2D", "name": "T", "width": 64, "height": 64, "image": "Other.png"})",
         "no image file textures/Other.png"},
        {"another kind of file", good,
         R"({"type": "Texture2D", "name": "T", "width": 64, "height": 64, "image": "Image.jpg"})",
         "ends in .png"},
        {"out of the folder", good,
         R"({"type": "Texture2D", "name": "T", "width": 64, "height": 64, "image": "../assets/t.png"})",
         ".."},
    };
}

class PngTextureBadFileTest : public PngTextureTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(PngTextureBadFileTest, IsAnErrorAtTheAssetsImageAndAddsNothing) {
    const BadCase& c = GetParam();
    WriteImage(c.bytes);
    AssetCatalogue catalogue;
    const auto errors = Load(c.entry, catalogue);
    // ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].file, "assets/t.json");
    EXPECT_EQ(errors[0].pointer, "/0/image");
    // Only a part of the message is compared, so the wording around it may change.
    EXPECT_NE(errors[0].message.find(c.reason), std::string::npos) << errors[0].message;
    EXPECT_TRUE(catalogue.Match("T", Texture2D::StaticType()).empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, PngTextureBadFileTest, ::testing::ValuesIn(BadCases()),
                         [](const auto& info) { return kosmara::testing::CaseName(info.param.name); });

TEST(PngTextureShippedTest, EveryShippedTextureAssetWithAnImageHasItsPixels) {
    RegisterEngineTypes(TypeRegistry::Global());
    AssetCatalogue catalogue;
    const auto errors = catalogue.AddFolder(kContent / "assets", "assets");
    ASSERT_TRUE(errors.empty()) << errors.front().ToString();
    int withImage = 0;
    for (Asset* a : catalogue.All(Texture2D::StaticType())) {
        const auto& t = static_cast<const Texture2D&>(*a);
        if (t.image.empty()) continue;
        ++withImage;
        // Widened before multiplying, so the product is not computed in int.
        EXPECT_EQ(t.pixels().size(), static_cast<size_t>(t.width) * t.height * 4) << t.name;
    }
    // Without this the test would pass unnoticed if no shipped texture named an image.
    EXPECT_GT(withImage, 0);
}

}  // namespace
