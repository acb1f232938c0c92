// Walking a content folder for its JSON files.
#include "app/ContentFiles.h"

#include <algorithm>
#include <system_error>

namespace kosmara::app {

std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        std::string rel = fs::relative(it->path(), folder, ec).generic_string();
        names.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kosmara::app
