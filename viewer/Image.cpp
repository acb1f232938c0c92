// PNG through stb; the comparison is plain arithmetic over the channels.
#include "viewer/Image.h"

#include <cstdlib>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/AtomicFile.h"

namespace kosmara::viewer {

bool Image::SavePng(const std::string& path, std::string& error) const {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
        error = path + ": nothing to write (empty image)";
        return false;
    }
    // Whole or not at all: a full disk leaves no truncated frame at the final name.
    engine::AtomicFile file;
    std::string why;
    if (file.Open(path, why)) {
        const int encoded = stbi_write_png_to_func(
            [](void* context, void* data, int size) {
                static_cast<engine::AtomicFile*>(context)->Write(data, static_cast<size_t>(size));
            },
            &file, width, height, 4, pixels.data(), width * 4);
        if (!encoded)
            why = "cannot encode it";
        else if (file.Commit(why))
            return true;
    }
    error = path + ": cannot write the PNG (" + why + ")";
    return false;
}

bool Image::LoadPng(const std::string& path, Image& out, std::string& error) {
    int w = 0, h = 0, channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!data) {
        error = path + ": cannot read the PNG (" + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.pixels.assign(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return true;
}

ImageDifference Compare(const Image& a, const Image& b, int threshold) {
    ImageDifference d;
    if (a.width != b.width || a.height != b.height || a.pixels.size() != b.pixels.size()) {
        d.sizeMismatch = true;
        d.meanAbsolute = 255;
        d.differingShare = 1;
        return d;
    }
    uint64_t sum = 0, differing = 0;
    const size_t count = static_cast<size_t>(a.width) * a.height;
    for (size_t i = 0; i < count; ++i) {
        bool differs = false;
        for (int c = 0; c < 4; ++c) {
            const int delta = std::abs(int(a.pixels[i * 4 + c]) - int(b.pixels[i * 4 + c]));
            sum += static_cast<uint64_t>(delta);
            differs |= delta > threshold;
        }
        differing += differs ? 1 : 0;
    }
    if (count > 0) {
        d.meanAbsolute = static_cast<double>(sum) / static_cast<double>(count * 4);
        d.differingShare = static_cast<double>(differing) / static_cast<double>(count);
    }
    return d;
}

}  // namespace kosmara::viewer
