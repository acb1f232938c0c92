// Checking resource and scene paths before they touch the file system, and mapping them to files.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

class ContentPath {
public:
    static constexpr size_t kMaxLength = 512;

    // Empty when `path` is a well-formed relative path of '/'-separated names; otherwise why not.
    // Absolute paths, backslashes, empty, "." and ".." segments and control characters are refused.
    static std::string Problem(std::string_view path);

    // The file `root`/`folder`/`path`.json, provided it stays inside `root`/`folder` once symbolic
    // links are resolved. `path` must have passed Problem(). False with the reason otherwise.
    static bool Resolve(const std::filesystem::path& root, std::string_view folder, std::string_view path,
                        std::filesystem::path& file, std::string& why);
};

}  // namespace engine
