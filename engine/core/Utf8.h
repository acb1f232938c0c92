// UTF-8 checks shared by the content loader's error positions and the printing of outside text.
#pragma once
#include <cstddef>
#include <string_view>

namespace engine {

// Length of the well-formed UTF-8 sequence at `i`, or 0 (overlong forms, surrogates and values above
// U+10FFFF are ill-formed).
inline size_t Utf8Length(std::string_view t, size_t i) {
    const auto b0 = static_cast<unsigned char>(t[i]);
    auto cont = [&](size_t k) {
        return i + k < t.size() && (static_cast<unsigned char>(t[i + k]) & 0xC0) == 0x80;
    };
    if (b0 < 0x80) return 1;
    if (b0 >= 0xC2 && b0 <= 0xDF) return cont(1) ? 2 : 0;
    if (b0 >= 0xE0 && b0 <= 0xEF) {
        if (!cont(1) || !cont(2)) return 0;
        const auto b1 = static_cast<unsigned char>(t[i + 1]);
        if (b0 == 0xE0 && b1 < 0xA0) return 0;   // overlong
        if (b0 == 0xED && b1 >= 0xA0) return 0;  // surrogate
        return 3;
    }
    if (b0 >= 0xF0 && b0 <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3)) return 0;
        const auto b1 = static_cast<unsigned char>(t[i + 1]);
        if (b0 == 0xF0 && b1 < 0x90) return 0;   // overlong
        if (b0 == 0xF4 && b1 >= 0x90) return 0;  // above U+10FFFF
        return 4;
    }
    return 0;
}

// Well-formed UTF-8 without control bytes (below U+0020, or DEL): a name that reaches logs, dumps,
// paths or the screen, where a NUL or an escape byte would cut or rewrite what they print.
inline bool Utf8Printable(std::string_view t) {
    for (size_t i = 0; i < t.size();) {
        const auto c = static_cast<unsigned char>(t[i]);
        const size_t len = Utf8Length(t, i);
        if (len == 0 || c < 0x20 || c == 0x7F) return false;
        i += len;
    }
    return true;
}

}  // namespace engine
