// The content files of a folder by content path: what `kosmara list` shows and `kosmara check` walks.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kosmara::app {

// "Prefab/Craft/Enemy" for FOLDER/Prefab/Craft/Enemy.json, in name order; empty for a missing folder.
// Names are the entries' own paths, links not followed. `everyEntry`: also entries that are not regular
// files (folders and FIFOs named *.json, dangling links), so a check can say what is wrong with them.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder, bool everyEntry = false);

}  // namespace kosmara::app
