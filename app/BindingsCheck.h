// The check of the desktop bindings (content/settings/controls.json): the file's own mistakes, a
// control named that no scene holds, and, in every scene that holds on-screen controls (with the
// templates it places, and a game scene's missions), a binding on an input one of the scene's
// components reads itself, which would then do two things at once. The inputs components read are
// listed by type in InputReads(); overlaps among those are the scenes' own business and no error.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "engine/data/ContentError.h"

namespace kosmara::app {

class BindingsCheck {
public:
    static std::vector<engine::ContentError> Run(const std::filesystem::path& root,
                                                 const std::vector<std::string>& scenes);
};

}  // namespace kosmara::app
