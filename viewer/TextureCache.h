// GL textures of the texture assets that carry pixels, made on first use and kept while the asset
// lives. Colour images are stored as sRGB, so filtering and the mipmaps average light, not its code
// values; data images (`linear`) are stored as they are.
#pragma once
#include <cstdint>
#include <unordered_map>

namespace engine {
class Texture2D;
}

namespace kosmara::viewer {

struct GpuTexture {
    unsigned handle = 0;
    uint32_t generation = 0;
    bool srgb = false;
    uint64_t lastUsedFrame = 0;
};

class TextureCache {
public:
    TextureCache() = default;
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture of `texture`, or null when it has no pixels.
    const GpuTexture* Get(const engine::Texture2D* texture, uint64_t frame);
    // Frees textures not used for a while (their asset may be gone).
    void Collect(uint64_t frame);

private:
    std::unordered_map<uint32_t, GpuTexture> textures_;
};

}  // namespace kosmara::viewer
