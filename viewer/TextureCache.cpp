// Uploads with a full mipmap chain and trilinear filtering; the asset's wrap mode picks the edges.
#include "viewer/TextureCache.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <vector>

#include "engine/render/Texture2D.h"

namespace kosmara::viewer {

// Keeps one GL texture per texture asset, keyed by the index of the asset's id, with the
// generation telling when that index stands for another asset. Get uploads on first use or on a
// changed generation and stamps the entry with the frame; Collect deletes entries whose stamp has
// grown old, so a pointer from Get lasts only until its entry is collected. Uploads and deletions
// are GL calls, so the context that holds the textures must be current for them, here in the
// destructor too.
TextureCache::~TextureCache() {
    for (auto& [index, gpu] : textures_)
        if (gpu.handle) glDeleteTextures(1, &gpu.handle);
}

const GpuTexture* TextureCache::Get(const engine::Texture2D* texture, uint64_t frame) {
    if (!texture) return nullptr;
    const auto& pixels = texture->pixels();
    // Exactly four bytes a texel, or no texture: glTexImage2D would read past a shorter array. A
    // 2x2 image must hold 16 bytes.
    if (pixels.empty() || pixels.size() != static_cast<size_t>(texture->width) * texture->height * 4)
        return nullptr;
    GpuTexture& gpu = textures_[texture->id().index];
    if (!gpu.handle || gpu.generation != texture->id().generation) {
        // A changed generation keeps the GL name and replaces its image.
        if (!gpu.handle) glGenTextures(1, &gpu.handle);
        gpu.generation = texture->id().generation;
        gpu.srgb = !texture->linear;
        glBindTexture(GL_TEXTURE_2D, gpu.handle);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Image rows run top-down and texture coordinates bottom-up, so the first row goes last.
        std::vector<uint8_t> flipped(pixels.size());
        const size_t row = static_cast<size_t>(texture->width) * 4;
        for (int y = 0; y < texture->height; ++y)
            std::copy_n(pixels.data() + static_cast<size_t>(y) * row, row,
                        flipped.data() + static_cast<size_t>(texture->height - 1 - y) * row);
        glTexImage2D(GL_TEXTURE_2D, 0, gpu.srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, texture->width, texture->height,
                     0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        const GLint wrap = texture->wrapMode == engine::TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
                           : texture->wrapMode == engine::TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                                                  : GL_REPEAT;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    }
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void TextureCache::Collect(uint64_t frame) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // An entry last used in frame 10 stays through frame 130 and goes in 131. Adding to the
        // stamp, not subtracting from the unsigned frame, avoids wrap-around.
        if (frame > it->second.lastUsedFrame + 120) {
            if (it->second.handle) glDeleteTextures(1, &it->second.handle);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace kosmara::viewer
