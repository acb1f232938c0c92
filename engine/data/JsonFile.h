// JsonFile: reads one JSON file of the content folder the way the content loader reads its own: only a
// regular file of bounded size, parsed strictly (JsonText). Errors name the file by its path under the
// content root ("settings/input.json"), so the check and a run print the same line.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

#include "engine/data/JsonText.h"
#include "engine/data/Result.h"

namespace engine {

class JsonFile {
public:
    static constexpr size_t kMaxBytes = 16u << 20;

    // The document of `root`/`file`. A missing file is an error too; callers for which the file is
    // optional ask Exists first.
    static Result<Json> Read(const std::filesystem::path& root, const std::string& file);
    // Whether `root`/`file` names anything (a dangling link or a folder counts, so Read can say what it is).
    static bool Exists(const std::filesystem::path& root, const std::string& file);
    // A document given as text (tests, code that already holds it), with errors naming `file`. A syntax
    // error reads "file: not valid JSON: what (line L, column C)".
    static Result<Json> Parse(std::string_view text, const std::string& file);
};

}  // namespace engine
