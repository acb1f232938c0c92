// Scene loading by name or build index (content/build.json lists the scenes in build order; index 0
// is the main menu). A load asked for during a frame replaces the whole scene at the end of that frame;
// static class state is untouched by it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/ContentError.h"

namespace engine {

class World;

class Scenes {
public:
    explicit Scenes(World& world) : world_(world) {}

    // Asks for the scene to replace the current one at the end of the frame. A name that is not in the
    // build list, an index out of range or a scene file with errors is an error line, and nothing
    // changes. When several loads are asked for in one frame, the last one wins.
    void Load(std::string_view name);
    void Load(int buildIndex);
    // Frame step 8 (also callable directly, e.g. by a runner before the first frame): unloads the
    // current scene and instantiates the requested one's roots.
    void ApplyPendingLoad();
    bool HasPendingLoad() const { return !pending_.empty(); }
    // Removes every object of the current scene now (OnDisable and OnDestroy run). For runners and
    // tests between frames; from game code ask for a Load, which unloads at the end of the frame.
    void Unload();

    // The scene loaded last; empty before the first load.
    const std::string& ActiveName() const { return active_; }
    int ActiveBuildIndex() const { return activeIndex_; }

    // The build list from content/build.json, read on first use.
    const std::vector<std::string>& BuildList();
    int BuildIndexOf(std::string_view name);
    int SceneCount() { return static_cast<int>(BuildList().size()); }
    // Problems found in content/build.json (for `kosmara check`).
    const std::vector<ContentError>& BuildListErrors();

private:
    void ReadBuildList();

    World& world_;
    std::string active_;
    int activeIndex_ = -1;
    std::string pending_;
    int pendingIndex_ = -1;
    bool buildListRead_ = false;
    std::vector<std::string> buildList_;
    std::vector<ContentError> buildErrors_;
};

}  // namespace engine
