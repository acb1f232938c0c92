// Building JSON pointers (RFC 6901) for error locations: "/components/2/Speed".
#pragma once
#include <string>
#include <string_view>

namespace engine {

// Builds a pointer step by step, appending an object key or array index to the pointer of the
// parent value.
class JsonPointer {
public:
    static std::string Key(const std::string& base, std::string_view key) {
        std::string out = base;
        out += '/';
        for (char c : key) {
            // Escaping keeps a key in one step: "a/b" becomes "a~1b" and "a~b" becomes "a~0b".
            if (c == '~') {
                out += "~0";
            } else if (c == '/') {
                out += "~1";
            } else {
                out += c;
            }
        }
        return out;
    }
    static std::string Index(const std::string& base, size_t index) {
        return base + "/" + std::to_string(index);
    }
};

}  // namespace engine
