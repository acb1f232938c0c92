// PNG decoding with libspng; CRC errors and a stream that ends early are failures, not partial images.
#include "engine/content/PngTexture.h"

#include <spng.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/data/ContentPath.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Finds PNG files and turns them into texture pixels. Resolve maps a content path to a file under
// the textures folder, Load reads a file whole into memory, and Decode works on those bytes alone,
// without the disk. Each gives false with a reason on failure and writes its result only after its
// last check, so a failed Load leaves the texture's pixels alone.
constexpr uintmax_t kMaxImageBytes = 16u << 20;

// Lets unique_ptr free the context on every way out of Decode.
struct ContextDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};

}  // namespace

bool PngTexture::Resolve(const std::filesystem::path& root, std::string_view path,
                         std::filesystem::path& file, std::string& why) {
    why = ContentPath::Problem(path);
    if (!why.empty()) return false;
    if (path.size() < 4 || path.substr(path.size() - 4) != ".png") {
        why = "a texture image ends in .png";
        return false;
    }
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::weakly_canonical(root / "textures", ec);
    const std::filesystem::path candidate = std::filesystem::weakly_canonical(folder / std::string(path), ec);
    if (ec) {
        why = "cannot resolve textures/" + std::string(path);
        return false;
    }
    const auto rel = candidate.lexically_relative(folder);
    if (rel.empty() || *rel.begin() == "..") {
        why = "textures/" + std::string(path) + " leaves the textures folder";
        return false;
    }
    if (!std::filesystem::is_regular_file(candidate, ec)) {
        why = "no image file textures/" + std::string(path);
        return false;
    }
    // A size that cannot be read comes back as the largest uintmax_t and is refused here as well.
    if (std::filesystem::file_size(candidate, ec) > kMaxImageBytes) {
        why = "textures/" + std::string(path) + " is larger than 16 MiB";
        return false;
    }
    file = candidate;
    return true;
}

bool PngTexture::Decode(const std::string& bytes, std::vector<uint8_t>& rgba, int& width, int& height,
                        std::string& why) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Tested before libspng sees the data, so a file of another kind gets a plain message.
    if (bytes.size() < 8 || bytes.compare(0, 8, reinterpret_cast<const char*>(kSignature), 8) != 0) {
        why = "not a PNG image";
        return false;
    }
    std::unique_ptr<spng_ctx, ContextDeleter> ctx(spng_ctx_new(0));
    if (!ctx) {
        why = "out of memory";
        return false;
    }
    // Set before the header is read, so a small file that claims a huge image is refused before
    // `out` grows. At 4096 x 4096 with 4 bytes a pixel, `out` takes at most 64 MiB.
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), kMaxImageBytes, kMaxImageBytes);
    spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    spng_ihdr ihdr{};
    // Each later step runs only while rc is 0, so the first error is the one reported.
    int rc = spng_get_ihdr(ctx.get(), &ihdr);
    if (rc == 0 &&
        (ihdr.width > static_cast<uint32_t>(kMaxSide) || ihdr.height > static_cast<uint32_t>(kMaxSide)))
        rc = SPNG_EUSER_WIDTH;
    size_t size = 0;
    if (rc == 0) rc = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    std::vector<uint8_t> out;
    if (rc == 0) {
        out.resize(size);
        // SPNG_DECODE_TRNS applies the transparency chunk to alpha; without it such pixels would
        // come out opaque.
        rc = spng_decode_image(ctx.get(), out.data(), out.size(), SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (rc != 0) {
        why = rc == SPNG_EUSER_WIDTH || rc == SPNG_EUSER_HEIGHT || rc == SPNG_EWIDTH || rc == SPNG_EHEIGHT
                  ? "the image is larger than " + std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide)
                  : std::string("unreadable PNG: ") + spng_strerror(rc);
        return false;
    }
    width = static_cast<int>(ihdr.width);
    height = static_cast<int>(ihdr.height);
    rgba = std::move(out);
    return true;
}

bool PngTexture::Load(const std::filesystem::path& file, Texture2D& texture, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    // A file that did not open has failbit set without eofbit. An empty file passes here and fails
    // Decode's signature test.
    if (!in && !in.eof()) {
        why = "cannot read the file";
        return false;
    }
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!Decode(s.str(), rgba, w, h, why)) return false;
    // The image is never scaled to fit; a different size is an error.
    if (w != texture.width || h != texture.height) {
        why = "the image is " + std::to_string(w) + " x " + std::to_string(h) + ", the asset says " +
              std::to_string(texture.width) + " x " + std::to_string(texture.height);
        return false;
    }
    texture.SetPixels(std::move(rgba));
    return true;
}

}  // namespace engine
