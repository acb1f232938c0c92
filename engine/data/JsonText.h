// Strict JSON reading for content: UTF-8 only, bounded nesting, no duplicate keys, exact error positions.
#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "engine/data/ContentError.h"

namespace engine {

using Json = nlohmann::ordered_json;

class JsonText {
public:
    // Deeper documents are refused before parsing, so nothing downstream recurses without bound.
    static constexpr int kMaxDepth = 64;

    // Parses `text` into `out`. On failure fills `error` (file, line and column, or a JSON pointer for a
    // duplicate key) and returns false.
    static bool Parse(std::string_view text, const std::string& file, Json& out, ContentError& error);

    // The message of a JSON library exception without its "[json.exception...]" prefix, shortened.
    static std::string CleanError(const char* what);

    // A whole number from `min` to `max`, or nothing. A number above 2^63 is out of range, never
    // wrapped to a negative one.
    static std::optional<int64_t> Whole(const Json& value, int64_t min, int64_t max);

    // "a number", "\"fast\"", "a list": how a value reads in an error message.
    static std::string Describe(const Json& value);
};

}  // namespace engine
