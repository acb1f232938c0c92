// Text in DejaVu Sans: the printable ASCII glyphs baked once by stb_truetype into one alpha texture,
// with a white corner so solid GUI boxes draw from the same texture in the same batch.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kosmara::viewer {

struct GlyphQuad {
    float x0, y0, x1, y1;  // pixels, y down
    float u0, v0, u1, v1;
};

class FontAtlas {
public:
    static constexpr int kSize = 512;
    static constexpr float kBakedPixels = 32.0f;

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // Bakes the font file into a GL texture; false with `error` when the file cannot be used.
    bool Load(const std::string& fontPath, std::string& error);
    // The default font file: $KOSMARA_FONT, else Debian's DejaVu Sans.
    static std::string DefaultPath();

    unsigned texture() const { return texture_; }
    // The texture coordinate of a white texel.
    float whiteU() const { return whiteU_; }
    float whiteV() const { return whiteV_; }
    bool loaded() const { return texture_ != 0; }

    // Width in pixels of `text` at `pixels` height.
    float Measure(std::string_view text, float pixels) const;
    // Line height in pixels at `pixels` font size.
    float LineHeight(float pixels) const { return pixels * 1.2f; }
    // The quad of one character with its pen at (x, baseline y); advances x.
    bool Glyph(char c, float pixels, float& x, float y, GlyphQuad& out) const;

private:
    struct Baked {
        unsigned short x0, y0, x1, y1;
        float xoff, yoff, xadvance;
    };
    std::vector<Baked> glyphs_;  // ASCII 32..126
    unsigned texture_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
};

}  // namespace kosmara::viewer
