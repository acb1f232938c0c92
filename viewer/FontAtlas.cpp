// Baking with stb_truetype's simple packer.
#include "viewer/FontAtlas.h"

#include <epoxy/gl.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace kosmara::viewer {

FontAtlas::~FontAtlas() {
    // An atlas that was never loaded has texture 0 and makes no GL call. A loaded one must be
    // destroyed while its GL context is current.
    if (texture_) glDeleteTextures(1, &texture_);
}

std::string FontAtlas::DefaultPath() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("KOSMARA_FONT"); env && *env) return env;
    return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

bool FontAtlas::Load(const std::string& fontPath, std::string& error) {
    std::ifstream f(fontPath, std::ios::binary);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A path that does not open sets failbit without eofbit. It is then reported by the same check
    // as an empty file.
    if (!f.good() && !f.eof()) ttf.clear();
    if (ttf.empty()) {
        error = fontPath + ": cannot read the font (install fonts-dejavu-core or set KOSMARA_FONT)";
        return false;
    }
    std::vector<unsigned char> alpha(static_cast<size_t>(kSize) * kSize, 0);
    std::vector<stbtt_bakedchar> baked(95);
    // Baking starts at code 32 and covers 95 characters, so entry i belongs to character 32 + i,
    // up to 126.
    const int rows =
        stbtt_BakeFontBitmap(ttf.data(), 0, kBakedPixels, alpha.data(), kSize, kSize, 32, 95, baked.data());
    if (rows == 0) {
        error = fontPath + ": not a usable TrueType font";
        return false;
    }
    // Members and GL state change only from here on, so a failed Load leaves the atlas as it was.
    glyphs_.resize(95);
    for (int i = 0; i < 95; ++i)
        glyphs_[i] = {baked[i].x0,   baked[i].y0,   baked[i].x1,      baked[i].y1,
                      baked[i].xoff, baked[i].yoff, baked[i].xadvance};
    // A white 4x4 block in the last corner, below every packed row.
    for (int y = kSize - 4; y < kSize; ++y)
        for (int x = kSize - 4; x < kSize; ++x)
            alpha[static_cast<size_t>(y) * kSize + x] = 255;
    // 510 / 512 is the middle of the block covering texels 508 to 511, so linear filtering blends
    // only white texels.
    whiteU_ = (kSize - 2) / static_cast<float>(kSize);
    whiteV_ = (kSize - 2) / static_cast<float>(kSize);
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // The rows are tightly packed single bytes. The default alignment of 4 also suits a width of
    // 512, but not a kSize that is no multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, alpha.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

float FontAtlas::Measure(std::string_view text, float pixels) const {
    if (glyphs_.empty()) return 0;
    float width = 0;
    const float scale = pixels / kBakedPixels;
    for (char c : text) {
        // Any byte outside 32 to 126 becomes a question mark, so a two-byte UTF-8 character
        // measures as two of them. Glyph uses the same mapping and advance, which keeps measured
        // and drawn widths equal.
        const int i = (c >= 32 && c < 127) ? c - 32 : '?' - 32;
        width += glyphs_[i].xadvance * scale;
    }
    return width;
}

bool FontAtlas::Glyph(char c, float pixels, float& x, float y, GlyphQuad& out) const {
    if (glyphs_.empty()) return false;
    const int i = (c >= 32 && c < 127) ? c - 32 : '?' - 32;
    const Baked& g = glyphs_[i];
    const float scale = pixels / kBakedPixels;
    // The offsets are relative to the pen on the baseline and are scaled like the size: text at 16
    // pixels uses half the baked values.
    out.x0 = x + g.xoff * scale;
    out.y0 = y + g.yoff * scale;
    out.x1 = out.x0 + (g.x1 - g.x0) * scale;
    out.y1 = out.y0 + (g.y1 - g.y0) * scale;
    out.u0 = g.x0 / static_cast<float>(kSize);
    out.v0 = g.y0 / static_cast<float>(kSize);
    out.u1 = g.x1 / static_cast<float>(kSize);
    out.v1 = g.y1 / static_cast<float>(kSize);
    x += g.xadvance * scale;
    // A space returns false because there is nothing to draw, yet x has already advanced. With no
    // font loaded, false leaves x and out untouched.
    return c != ' ';
}

}  // namespace kosmara::viewer
