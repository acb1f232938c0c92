// A two-dimensional image asset: its name and size in content, and, when it names a PNG file under
// content/textures/, the pixels the asset catalogue read from it (RGBA, 8 bits a channel, top row first).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture.h"

namespace engine {

class Texture2D : public Texture {
    KOSMARA_OBJECT(Texture2D, Texture)

    Texture2D() = default;
    Texture2D(int32_t w, int32_t h) {
        width = w;
        height = h;
    }
    Texture2D(std::string textureName, int32_t w, int32_t h) : Texture2D(w, h) {
        name = std::move(textureName);
    }

    // The PNG file under content/textures/ holding the pixels; empty for a texture without pixels.
    std::string image;
    // Data rather than colour (noise, masks): sampled as stored, without the sRGB curve.
    bool linear = false;

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    // Takes width x height RGBA pixels; the size must match the asset's.
    void SetPixels(std::vector<uint8_t> rgba) { pixels_ = std::move(rgba); }

    void Fields(FieldVisitor& f) override {
        Super::Fields(f);
        f("image", image, "PNG file under content/textures/ with the pixels; empty: no pixels");
        f("linear", linear, "Data rather than colour (noise, masks): sampled without the sRGB curve");
    }

private:
    std::vector<uint8_t> pixels_;
};

}  // namespace engine
