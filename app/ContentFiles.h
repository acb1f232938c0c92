// The content files of a folder by content path: what `kosmara list` shows and `kosmara check` walks.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace kosmara::app {

// "Prefab/Craft/Enemy" for FOLDER/Prefab/Craft/Enemy.json, in name order; empty for a missing folder.
std::vector<std::string> JsonFilesUnder(const std::filesystem::path& folder);

}  // namespace kosmara::app
