// PNG output: what is written reads back pixel for pixel, frames written on the worker thread arrive
// whole, and a failed write is reported (by the writer, and by `kosmara render`'s exit).
#include "viewer/FrameWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "viewer/Image.h"

using kosmara::viewer::FrameWriter;
using kosmara::viewer::Image;

namespace {

// A scratch folder per test and process: several builds may run these tests at once.
std::filesystem::path Scratch(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("kosmara-frame-writer-" + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Noise in every channel (alpha too), so no filter or level can make a lossy shortcut look right.
Image Noise(int width, int height, uint32_t seed) {
    Image image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<size_t>(width) * height * 4);
    uint32_t x = seed * 2654435761u + 1;
    for (uint8_t& p : image.pixels) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        p = static_cast<uint8_t>(x >> 24);
    }
    return image;
}

void ExpectSamePixels(const std::string& path, const Image& expected) {
    Image read;
    std::string error;
    ASSERT_TRUE(Image::LoadPng(path, read, error)) << error;
    EXPECT_EQ(read.width, expected.width) << path;
    EXPECT_EQ(read.height, expected.height) << path;
    EXPECT_TRUE(read.pixels == expected.pixels) << path;
}

TEST(PngOutput, ReadsBackPixelForPixel) {
    const auto dir = Scratch("round-trip");
    struct Case {
        int width, height;
    };
    // One pixel, odd widths (rows that are no multiple of any word), a tall strip, a frame's size.
    for (const Case c : {Case{1, 1}, Case{3, 5}, Case{17, 2}, Case{1, 300}, Case{1280, 720}}) {
        const Image image = Noise(c.width, c.height, static_cast<uint32_t>(c.width * 31 + c.height));
        const std::string path =
            (dir / (std::to_string(c.width) + "x" + std::to_string(c.height) + ".png")).string();
        std::string error;
        ASSERT_TRUE(image.SavePng(path, error)) << error;
        ExpectSamePixels(path, image);
    }
    // Flat colour (what the filter and zlib squeeze most) too.
    Image flat = Noise(64, 64, 1);
    std::fill(flat.pixels.begin(), flat.pixels.end(), uint8_t{200});
    std::string error;
    ASSERT_TRUE(flat.SavePng((dir / "flat.png").string(), error)) << error;
    ExpectSamePixels((dir / "flat.png").string(), flat);
    std::filesystem::remove_all(dir);
}

TEST(PngOutput, AnEmptyImageOrAnUnwritablePathIsAnErrorNamingTheFile) {
    const auto dir = Scratch("errors");
    std::string error;
    EXPECT_FALSE(Image().SavePng((dir / "empty.png").string(), error));
    EXPECT_NE(error.find("empty.png: nothing to write"), std::string::npos) << error;
    EXPECT_FALSE(std::filesystem::exists(dir / "empty.png"));

    const Image image = Noise(8, 8, 2);
    const std::string missing = (dir / "no-such-folder" / "f.png").string();
    EXPECT_FALSE(image.SavePng(missing, error));
    EXPECT_EQ(error.rfind(missing + ": cannot write the PNG (", 0), 0u) << error;
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

TEST(FrameWriterTest, WritesEveryQueuedFrameWholeAndHandsBackBuffers) {
    const auto dir = Scratch("queue");
    std::vector<Image> sent;
    {
        FrameWriter writer(2);
        Image image;
        for (int i = 0; i < 12; ++i) {
            image = Noise(33, 20, static_cast<uint32_t>(i));
            sent.push_back(image);
            ASSERT_TRUE(writer.Push(image, (dir / ("f" + std::to_string(i) + ".png")).string()));
        }
        std::string error;
        EXPECT_TRUE(writer.Finish(error)) << error;
        EXPECT_TRUE(error.empty());
        // Nothing is lost between Finish and the end: a frame pushed after it is written by the
        // destructor.
        image = Noise(5, 5, 99);
        sent.push_back(image);
        ASSERT_TRUE(writer.Push(image, (dir / "f12.png").string()));
        // The last frame's buffer was spent after the last push, so it comes back now instead of an
        // empty image: a frame read back into it allocates nothing.
        EXPECT_EQ(image.pixels.size(), size_t{33 * 20 * 4});
    }
    for (size_t i = 0; i < sent.size(); ++i)
        ExpectSamePixels((dir / ("f" + std::to_string(i) + ".png")).string(), sent[i]);
    std::filesystem::remove_all(dir);
}

TEST(FrameWriterTest, TheFirstFailedWriteIsReportedAndStopsTheQueue) {
    const auto dir = Scratch("failure");
    FrameWriter writer(1);
    Image image = Noise(4, 4, 3);
    const std::string bad = (dir / "gone" / "f0.png").string();
    ASSERT_TRUE(writer.Push(image, bad));
    std::string error;
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error.rfind(bad + ": cannot write the PNG (", 0), 0u) << error;
    // Later frames are refused rather than written after a gap, and the error stays the first one.
    image = Noise(4, 4, 4);
    const std::string first = error;
    EXPECT_FALSE(writer.Push(image, (dir / "f1.png").string()));
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error, first);
    EXPECT_FALSE(std::filesystem::exists(dir / "f1.png"));
    std::filesystem::remove_all(dir);
}

TEST(FrameWriterTest, WithSeveralWorkersFilesStillFollowThePushOrder) {
    const auto dir = Scratch("workers");
    const auto name = [&](int i) { return (dir / ("f" + std::to_string(i) + ".png")).string(); };
    FrameWriter writer(4, 3);
    // Frame 3 is large (slow to encode) and cannot be written; the small ones after it are done long
    // before it fails, and still none of them may appear.
    std::vector<Image> sent;
    Image image;
    for (int i = 0; i < 10; ++i) {
        image = i == 3 ? Noise(1280, 720, 7) : Noise(8, 8, static_cast<uint32_t>(i));
        sent.push_back(image);
        const std::string path = i == 3 ? (dir / "gone" / "f3.png").string() : name(i);
        if (!writer.Push(image, path)) break;  // refused once the failure is known
    }
    std::string error;
    EXPECT_FALSE(writer.Finish(error));
    EXPECT_EQ(error.rfind((dir / "gone" / "f3.png").string() + ": cannot write the PNG (", 0), 0u) << error;
    for (int i = 0; i < 3; ++i)
        ExpectSamePixels(name(i), sent[static_cast<size_t>(i)]);
    for (int i = 4; i < 10; ++i)
        EXPECT_FALSE(std::filesystem::exists(name(i))) << name(i);
    std::filesystem::remove_all(dir);
}

TEST(FrameWriterTest, RenderExitsNonZeroNamingAFrameItCouldNotWrite) {
    const auto dir = Scratch("render");
    // A folder where the second frame's file would go: that file cannot be written.
    std::filesystem::create_directories(dir / "frame-0001.000.png");
    const std::string err = (dir / "stderr.txt").string();
    const std::string cmd = std::string(KOSMARA_BINARY) +
                            " render --scene ModelShowroom --pilot none --seconds 3 --fps 10 --every 1 "
                            "--size 32x32 --quiet --out " +
                            dir.string() + " --settings " + (dir / "settings.json").string() +
                            " >/dev/null 2>" + err;
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc)) << cmd;
    EXPECT_EQ(WEXITSTATUS(rc), 1) << cmd;
    std::ifstream in(err);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(
        text.find("kosmara render: " + (dir / "frame-0001.000.png").string() + ": cannot write the PNG ("),
        std::string::npos)
        << text;
    EXPECT_NE(text.find("; no further frames are written"), std::string::npos) << text;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / "frame-0000.000.png"));
    EXPECT_FALSE(std::filesystem::exists(dir / "frame-0003.000.png"));
    std::filesystem::remove_all(dir);
}

}  // namespace
