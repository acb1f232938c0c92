// WIDTHxHEIGHT, both whole numbers in range.
#include "app/FrameSize.h"

#include <charconv>

namespace kosmara::app {

// Splits the text at its first 'x' and reads a whole number on each side, writing width and height
// only when both pass, so a failed call leaves them as they were.
bool ParseFrameSize(const std::string& text, int& width, int& height, std::string& error) {
    const size_t x = text.find('x');
    int w = 0, h = 0;
    const char* end = text.data() + text.size();
    bool ok = x != std::string::npos && x > 0;
    if (ok) {
        auto a = std::from_chars(text.data(), text.data() + x, w);
        auto b = std::from_chars(text.data() + x + 1, end, h);
        // Each number must fill its side: "1280x720p" stops at the p and fails, and a number too
        // big for an int sets ec.
        ok = a.ec == std::errc{} && a.ptr == text.data() + x && b.ec == std::errc{} && b.ptr == end;
    }
    if (!ok || w < 16 || h < 16 || w > 8192 || h > 8192) {
        error = "--size must be WIDTHxHEIGHT with each side from 16 to 8192 (e.g. 1280x720), not \"" +
                text.substr(0, 40) + "\"";
        return false;
    }
    width = w;
    height = h;
    return true;
}

}  // namespace kosmara::app
