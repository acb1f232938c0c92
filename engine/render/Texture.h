// Base of image assets that materials and the GUI refer to: a size in pixels and a wrap mode.
#pragma once
#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture : public Asset {
    KOSMARA_OBJECT(Texture, Asset)

    int32_t width = 0;
    int32_t height = 0;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    void Fields(FieldVisitor& f) override;
};

}  // namespace engine

KOSMARA_ENUM(engine::TextureWrapMode, {"Repeat", engine::TextureWrapMode::Repeat},
             {"Clamp", engine::TextureWrapMode::Clamp}, {"Mirror", engine::TextureWrapMode::Mirror})

inline void engine::Texture::Fields(FieldVisitor& f) {
    Super::Fields(f);
    f("width", width, "Width in pixels");
    f("height", height, "Height in pixels");
    f("wrapMode", wrapMode, "How the texture repeats outside 0..1");
}
