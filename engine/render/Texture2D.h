// A two-dimensional image asset, described in content by its name and size (no pixels are kept).
#pragma once
#include <string>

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
};

}  // namespace engine
