// Build list, load requests and the end-of-frame scene switch.
#include "engine/content/Scenes.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/content/Resources.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/data/ContentPath.h"
#include "engine/data/ErrorList.h"
#include "engine/data/JsonPointer.h"
#include "engine/data/JsonText.h"

namespace engine {

// Reads build.json once into an ordered list of scene names and switches scenes in two steps.
// Every query and both Load overloads reach the list through BuildList or BuildListErrors, so the
// first of them triggers the read. Load checks the request and records it in pending_ and
// pendingIndex_; ApplyPendingLoad later takes that request, unloads the current scene and
// instantiates the new roots. The scene's templates stay with Resources, and this code only
// borrows them.
void Scenes::ReadBuildList() {
    if (buildListRead_) return;
    // Set before the work, so a missing or broken list is read and logged once, not again at each
    // query.
    buildListRead_ = true;
    ErrorList errors("build.json");
    const std::filesystem::path file = world_.resources().contentRoot() / "build.json";
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no build
    // list.
    if (!std::filesystem::is_regular_file(file, ec)) {
        errors.File("no build list; it names the scenes in build order: {\"scenes\": [\"MainMenu\", ...]}");
    } else {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        Json doc;
        ContentError parseError;
        if (!JsonText::Parse(text.str(), errors.file(), doc, parseError)) {
            errors.Push(std::move(parseError));
        } else if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array()) {
            errors.At("", "expected {\"scenes\": [\"MainMenu\", ...]}, the scene names in build order");
        } else {
            // An unknown key is an error like any other, so a single misspelt extra key empties
            // the whole list below.
            for (const auto& [key, value] : doc.items())
                if (key != "scenes")
                    errors.At(JsonPointer::Key("", key), "unknown key; the build list has \"scenes\"");
            const Json& list = doc["scenes"];
            for (size_t i = 0; i < list.size(); ++i) {
                const std::string p = JsonPointer::Index("/scenes", i);
                if (!list[i].is_string()) {
                    errors.At(p, "expected a scene name, got " + JsonText::Describe(list[i]));
                    continue;
                }
                const std::string name = list[i].get<std::string>();
                if (std::string problem = ContentPath::Problem(name); !problem.empty()) {
                    errors.At(p, "invalid scene name '" + name + "': " + problem);
                    continue;
                }
                // Names must be unique because BuildIndexOf returns the first match. With
                // ["MainMenu", "A", "A"] the entry at index 2 is reported, and the list ends up
                // empty.
                bool duplicate = false;
                for (const std::string& n : buildList_)
                    duplicate = duplicate || n == name;
                if (duplicate) {
                    errors.At(p, "scene '" + name + "' is listed twice");
                    continue;
                }
                buildList_.push_back(name);
            }
        }
    }
    buildErrors_ = errors.Take();
    // Bad entries were skipped above, which would shift later indices; clearing keeps a build
    // index equal to the position in the file.
    if (!buildErrors_.empty()) buildList_.clear();  // as with every content file: all or nothing
    for (const ContentError& e : buildErrors_)
        world_.log().Error(e.ToString());
}

const std::vector<std::string>& Scenes::BuildList() {
    ReadBuildList();
    return buildList_;
}

const std::vector<ContentError>& Scenes::BuildListErrors() {
    ReadBuildList();
    return buildErrors_;
}

// Exact, case-sensitive match; -1 when the name is not listed, which includes every name when the
// list failed to load.
int Scenes::BuildIndexOf(std::string_view name) {
    const auto& list = BuildList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == name) return static_cast<int>(i);
    return -1;
}

void Scenes::Load(std::string_view name) {
    const int index = BuildIndexOf(name);
    if (index < 0) {
        std::string names;
        for (const std::string& n : buildList_)
            names += (names.empty() ? "" : ", ") + n;
        world_.log().Error("Scenes.Load(\"" + TextFile::Printable(name, 60) +
                           "\"): no scene of that name in the build list (" +
                           (names.empty() ? std::string("which is empty") : names) +
                           "); add it to build.json");
        return;
    }
    Load(index);
}

void Scenes::Load(int buildIndex) {
    const auto& list = BuildList();
    // With three scenes, 0 to 2 pass, while -1 and 3 are refused.
    if (buildIndex < 0 || static_cast<size_t>(buildIndex) >= list.size()) {
        world_.log().Error("Scenes.Load(" + std::to_string(buildIndex) +
                           "): no scene at that build index (the build list has " +
                           std::to_string(list.size()) + ")");
        return;
    }
    const std::string& name = list[static_cast<size_t>(buildIndex)];
    // Read and check the file now, so a broken scene fails at the call and the current one stays.
    if (!world_.resources().LoadScene(name)) {
        world_.log().Error("Scenes.Load(\"" + name +
                           "\"): the scene cannot be loaded; the current scene stays");
        return;
    }
    // Reached only after all checks, so a refused call leaves an earlier request of the same frame
    // standing, and a later good one overwrites it.
    pending_ = name;
    pendingIndex_ = buildIndex;
}

// Leaves active_ and any pending request alone, so ActiveName still gives the scene loaded last.
void Scenes::Unload() {
    world_.UnloadScene();
}

void Scenes::ApplyPendingLoad() {
    if (pending_.empty()) return;
    // The request is taken before any hook runs: a Load called from a hook during the switch is
    // kept for the next call. The clear is needed because a moved-from string has no specified
    // content.
    std::string name = std::move(pending_);
    pending_.clear();
    const int index = pendingIndex_;
    const auto* roots = world_.resources().LoadScene(name);  // cached by Load
    if (!roots) return;
    world_.UnloadScene();
    // Set between unloading and instantiating, so hooks of the old objects still see the old scene
    // as active and those of the new objects see the new one.
    active_ = name;
    activeIndex_ = index;
    std::vector<const SceneObject*> originals;
    originals.reserve(roots->size());
    for (const auto& r : *roots)
        originals.push_back(r.get());
    world_.InstantiateScene(originals);
}

}  // namespace engine
