// Color32: an RGBA colour with 8-bit channels, as stored in textures and vertex colours.
#pragma once

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/math/Mathf.h"

namespace engine {

struct Color32 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 0;

    constexpr Color32() = default;
    constexpr Color32(std::uint8_t r_, std::uint8_t g_, std::uint8_t b_, std::uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    // Each channel becomes round(clamp01(v) * 255), so out-of-range floats saturate instead of wrapping.
    Color32(const Color& c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}
    // Each channel becomes v / 255.
    constexpr operator Color() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

    friend constexpr bool operator==(const Color32& x, const Color32& y) {
        return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
    }

    // Per-channel blend, t clamped; channels are truncated toward zero like an integer blend.
    static constexpr Color32 LerpUnclamped(const Color32& x, const Color32& y, float t) {
        return {Channel(x.r, y.r, t), Channel(x.g, y.g, t), Channel(x.b, y.b, t), Channel(x.a, y.a, t)};
    }
    static constexpr Color32 Lerp(const Color32& x, const Color32& y, float t) {
        return LerpUnclamped(x, y, Mathf::Clamp01(t));
    }

    static std::uint8_t ToByte(float v) {
        // NaN counts as 0 rather than reaching an undefined cast.
        if (!(v > 0.0f)) return 0;
        return static_cast<std::uint8_t>(Mathf::Round(Mathf::Clamp01(v) * 255.0f));
    }

private:
    static constexpr std::uint8_t Channel(std::uint8_t from, std::uint8_t to, float t) {
        const float v = Mathf::Clamp(from + (to - from) * t, 0.0f, 255.0f);
        return static_cast<std::uint8_t>(v);
    }
};

}  // namespace engine
