// PNG out through libspng (zlib at a fast level, one fixed filter: the frames of a run are written as
// fast as they are drawn), in through stb; the comparison is plain arithmetic over the channels.
#include "viewer/Image.h"

#include <spng.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "engine/core/AtomicFile.h"

namespace kosmara::viewer {

namespace {

struct SpngFree {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};

// libspng's writes go to this buffer; the file is written in one piece afterwards.
int AppendToBuffer(spng_ctx*, void* user, void* data, size_t length) {
    auto* out = static_cast<std::vector<uint8_t>*>(user);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + length);
    return 0;
}

}  // namespace

bool Image::EncodePng(std::vector<uint8_t>& out, std::string& error) const {
    out.clear();
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height * 4) {
        error = "nothing to write (empty image)";
        return false;
    }
    std::unique_ptr<spng_ctx, SpngFree> ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        error = "cannot encode the PNG (out of memory)";
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = static_cast<uint32_t>(width);
    ihdr.height = static_cast<uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    // Level 2, no filter: measured on Mission1 frames the fastest of the levels 1-3 and of the five
    // filters, and smaller than stb's writer (384 against 423 KB a frame at 1280x720); a filter per
    // row takes 30-40% longer for no smaller file at these levels.
    int rc = spng_set_png_stream(ctx.get(), AppendToBuffer, &out);
    if (!rc) rc = spng_set_ihdr(ctx.get(), &ihdr);
    if (!rc) rc = spng_set_option(ctx.get(), SPNG_IMG_COMPRESSION_LEVEL, 2);
    if (!rc) rc = spng_set_option(ctx.get(), SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE);
    if (!rc)
        rc = spng_encode_image(ctx.get(), pixels.data(), pixels.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (rc) {
        error = std::string("cannot encode the PNG (") + spng_strerror(rc) + ")";
        return false;
    }
    return true;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes;
    if (!EncodePng(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    return WritePngFile(path, bytes, error);
}

bool WritePngFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    // Whole or not at all: a full disk leaves no truncated frame at the final name.
    std::string why;
    if (engine::AtomicFile::WriteWhole(
            path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), why))
        return true;
    error = path + ": cannot write the PNG (" + why + ")";
    return false;
}

// `out` changes only once decoding has succeeded, so a failed load leaves the caller's image as it
// was.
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
    // A mismatch reports the largest possible values, so a test that looks only at the numbers
    // fails as well.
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
            // A delta equal to the threshold does not count. For two pixels where one red channel
            // is 40 apart and the threshold is 16, the mean is 40 / 8 = 5 and the share 0.5.
            differs |= delta > threshold;
        }
        differing += differs ? 1 : 0;
    }
    // Two empty images keep the zero defaults and compare as equal.
    if (count > 0) {
        d.meanAbsolute = static_cast<double>(sum) / static_cast<double>(count * 4);
        d.differingShare = static_cast<double>(differing) / static_cast<double>(count);
    }
    return d;
}

}  // namespace kosmara::viewer
