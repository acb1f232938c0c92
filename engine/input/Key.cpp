// Names of keys.
#include "engine/input/Key.h"

#include <array>
#include <cctype>
#include <string>
#include <unordered_map>

namespace engine {

namespace {

// Expanded from the same list, in the same order, as the Key enumeration, so a key's numeric value
// is its index here: kNames[0] is "None" and kNames[1] is "A".
constexpr std::array<std::string_view, kKeyCount> kNames = {
#define KOSMARA_KEY_NAME(name) #name,
    KOSMARA_KEYS(KOSMARA_KEY_NAME)
#undef KOSMARA_KEY_NAME
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Built on the first call and kept for the life of the program; concurrent first calls are safe
// because a function-local static is initialized once.
const std::unordered_map<std::string, Key>& ByLowerName() {
    static const std::unordered_map<std::string, Key> map = [] {
        std::unordered_map<std::string, Key> m;
        for (int i = 0; i < kKeyCount; ++i)
            m.emplace(Lower(kNames[static_cast<size_t>(i)]), static_cast<Key>(i));
        return m;
    }();
    return map;
}

}  // namespace

std::string_view KeyName(Key key) {
    const auto i = static_cast<size_t>(key);
    // A value cast from outside the enumeration also reads as "None" instead of indexing past the
    // array.
    return i < kNames.size() ? kNames[i] : std::string_view("None");
}

std::optional<Key> KeyFromName(std::string_view name) {
    const auto& map = ByLowerName();
    auto it = map.find(Lower(name));
    if (it == map.end()) return std::nullopt;
    return it->second;
}

}  // namespace engine
