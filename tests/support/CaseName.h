// Names of parameterised test cases: stable between builds and readable in ctest's list.
#pragma once
#include <cctype>
#include <string>
#include <string_view>

namespace kosmara::testing {

// Letters and digits kept, anything else becomes '_' ("dead ahead" -> "dead_ahead").
inline std::string CaseName(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out.empty() ? "_" : out;
}

}  // namespace kosmara::testing
