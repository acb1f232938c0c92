// The settings and shader files of a content folder that the game reads besides its scenes and
// templates (settings/input.json, settings/shaders.json, settings/ads.json, shaders/programs.json),
// read by the same readers a run uses. `kosmara check` lists their errors; play, render and view
// refuse to start on the first. A file that is not there is no error: the game has defaults for it.
#pragma once
#include <filesystem>
#include <vector>

#include "engine/data/ContentError.h"

namespace kosmara::app {

class SettingsFileCheck {
public:
    static constexpr const char* kFiles[] = {"settings/input.json", "settings/shaders.json",
                                             "settings/ads.json", "shaders/programs.json"};
    // `programs`: also the viewer's program list (the check; render and view read it themselves).
    static std::vector<engine::ContentError> Run(const std::filesystem::path& root, bool programs);
};

}  // namespace kosmara::app
