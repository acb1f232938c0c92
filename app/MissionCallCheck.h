// A check of the content beyond what loading it proves: every mission button's call
// Mainmeu.StartGame('X') must name a mission template "Prefab/Scenes/X" that exists, and a game scene
// (one with a LoadGameSceneWithPrefab) needs the template it falls back on, "Prefab/Scenes/MainMenu".
// Both would otherwise show only at run time, as a game scene without a mission.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ContentError.h"

namespace kosmara::app {

class MissionCallCheck {
public:
    // `scenes` and `templates` are the content names of the files under root/scenes and root/resources
    // ("MainMenu", "Prefab/Scenes/Mission1"). Files that do not parse are left to the loader's check.
    static std::vector<engine::ContentError> Run(const std::filesystem::path& root,
                                                 const std::vector<std::string>& scenes,
                                                 const std::vector<std::string>& templates);
};

}  // namespace kosmara::app
