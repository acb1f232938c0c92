// Resource path checks: purely lexical first, then a containment check on the resolved file.
#include "engine/data/ContentPath.h"

#include <system_error>

#include "engine/core/TextFile.h"

namespace engine {

// Guards the step from a path named in content to a file on disk, in two stages. Problem looks at
// the text alone and returns the first reason for refusal, or an empty string. Resolve then finds
// out where the path really leads and accepts it only inside the content folder. It relies on
// Problem having passed, since an absolute path joined to the folder would replace it.
std::string ContentPath::Problem(std::string_view path) {
    if (path.empty()) return "the path is empty";
    if (path.size() > kMaxLength)
        return "the path is longer than " + std::to_string(kMaxLength) + " characters";
    if (path.front() == '/') return "absolute paths are not allowed; give a path inside the content folder";
    for (char c : path) {
        if (c == '\\') return "backslashes are not allowed; separate names with '/'";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "control characters are not allowed";
    }
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        // The last segment has no slash after it, so substr runs to the end. "a/" yields "a" and
        // then an empty segment, which is refused.
        const std::string_view segment =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (segment.empty()) return "empty path segment (a doubled or trailing '/')";
        if (segment == "..") return "'..' segments are not allowed";
        if (segment == ".") return "'.' segments are not allowed";
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return {};
}

bool ContentPath::Resolve(const std::filesystem::path& root, std::string_view folder, std::string_view path,
                          std::filesystem::path& file, std::string& why) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root / std::string(folder), ec);
    if (ec) {
        why = "cannot resolve the content folder " + (root / std::string(folder)).string() + ": " +
              ec.message();
        return false;
    }
    // weakly_canonical follows links in the part that exists and keeps the rest as written, so a
    // missing file still resolves here.
    const fs::path candidate = fs::weakly_canonical(base / (std::string(path) + ".json"), ec);
    if (ec) {
        why = "cannot resolve the path: " + ec.message();
        return false;
    }
    // Component-wise prefix test, so "/content/resources-x" does not pass for "/content/resources".
    auto b = base.begin();
    auto c = candidate.begin();
    for (; b != base.end(); ++b, ++c) {
        if (c == candidate.end() || *b != *c) {
            why = "the path leaves the content root (it leads to " + TextFile::Printable(candidate.string()) +
                  ")";
            return false;
        }
    }
    file = candidate;
    return true;
}

}  // namespace engine
