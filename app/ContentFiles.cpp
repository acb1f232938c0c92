// Walking a content folder for its JSON files.
#include "app/ContentFiles.h"

#include <algorithm>
#include <system_error>

namespace kosmara::app {

std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder, bool everyEntry) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return names;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kindError;
        if (it->path().extension() != ".json" || (!everyEntry && !it->is_regular_file(kindError))) continue;
        // Lexical: a link keeps its own name, not its target's.
        std::string rel = it->path().lexically_relative(folder).generic_string();
        names.push_back(rel.substr(0, rel.size() - 5));
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kosmara::app
