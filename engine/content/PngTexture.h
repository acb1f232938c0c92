// Texture pixels from PNG files under the content folder's textures/, decoded with libspng into RGBA
// with 8 bits a channel. Any PNG colour type and depth is accepted (16-bit channels are narrowed).
#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Texture2D;

class PngTexture {
public:
    static constexpr int kMaxSide = 4096;

    // The file for `path` (relative to <root>/textures, ending in .png) once it is known to stay inside
    // that folder; false with the reason otherwise.
    static bool Resolve(const std::filesystem::path& root, std::string_view path, std::filesystem::path& file,
                        std::string& why);
    // Decodes a whole PNG held in memory; false with the reason (not a PNG, truncated, corrupt, too large).
    static bool Decode(const std::string& bytes, std::vector<uint8_t>& rgba, int& width, int& height,
                       std::string& why);
    // Reads `file` into `texture`'s pixels; its size must be the asset's width and height.
    static bool Load(const std::filesystem::path& file, Texture2D& texture, std::string& why);
};

}  // namespace engine
