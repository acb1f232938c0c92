// An RGBA image with 8 bits per channel, rows from the top: what a frame reads back as, PNG in and out,
// and the comparison that reference-image tests use.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace kosmara::viewer {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height * 4, row 0 at the top

    uint8_t* at(int x, int y) { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }
    const uint8_t* at(int x, int y) const { return &pixels[(static_cast<size_t>(y) * width + x) * 4]; }

    // Encodes the image as PNG into `out`; false with `error` set when it cannot (an empty image).
    bool EncodePng(std::vector<uint8_t>& out, std::string& error) const;
    // Writes a PNG; false with `error` set when the file cannot be written.
    bool SavePng(const std::string& path, std::string& error) const;
    // Reads a PNG (any channel count becomes RGBA); false with `error` set on failure.
    static bool LoadPng(const std::string& path, Image& out, std::string& error);
};

// Writes encoded PNG `bytes` to `path` whole (through engine::AtomicFile); false with `error` naming
// the file and the reason, and then the earlier file at `path`, if any, is as it was.
bool WritePngFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

// How far two images of one size are apart.
struct ImageDifference {
    double meanAbsolute = 0;    // mean absolute difference per channel, 0..255
    double differingShare = 0;  // share of pixels with any channel more than `threshold` apart
    bool sizeMismatch = false;
};
ImageDifference Compare(const Image& a, const Image& b, int threshold = 16);

}  // namespace kosmara::viewer
