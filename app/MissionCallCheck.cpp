// Walks the raw JSON of every scene and template for mission calls and game-scene bootstraps.
#include "app/MissionCallCheck.h"

#include <algorithm>

#include "engine/core/TextFile.h"
#include "engine/data/JsonPointer.h"
#include "engine/data/JsonText.h"
#include "engine/ui/UiCall.h"

namespace kosmara::app {
namespace {

// Template names are relative to resources/ and have no extension, so 'Mission1' becomes
// "Prefab/Scenes/Mission1".
constexpr const char* kMissionFolder = "Prefab/Scenes/";
constexpr const char* kFallbackMission = "MainMenu";

// Visits one document after another and keeps its findings across them: errors go to the caller's
// vector, and the place of the first bootstrap stays in the public members. It holds references,
// so both vectors must outlive it.
class Walker {
public:
    Walker(const std::vector<std::string>& templates, std::vector<engine::ContentError>& errors)
        : templates_(templates), errors_(errors) {}

    void File(const std::string& file, const engine::Json& doc) {
        // Set before the visit, because both Report and the bootstrap search name the current file
        // through it.
        file_ = file;
        Visit(doc, "");
    }
    // Where the first game-scene bootstrap was found (file empty when none was).
    std::string bootstrapFile, bootstrapPointer;

private:
    // Goes depth first, extending the pointer by a key or an index at each step, so a finding can
    // name its exact place. Numbers, booleans and null are passed over.
    void Visit(const engine::Json& j, const std::string& pointer) {
        if (j.is_object()) {
            // Only the first match is kept, as one place is enough to report a missing fallback.
            // The object's members are still visited afterwards, since they may hold calls.
            if (auto type = j.find("type"); type != j.end() && type->is_string() &&
                                            type->get<std::string>() == "LoadGameSceneWithPrefab" &&
                                            bootstrapFile.empty()) {
                bootstrapFile = file_;
                bootstrapPointer = pointer;
            }
            for (auto it = j.begin(); it != j.end(); ++it)
                Visit(it.value(), engine::JsonPointer::Key(pointer, it.key()));
        } else if (j.is_array()) {
            for (size_t i = 0; i < j.size(); ++i)
                Visit(j[i], engine::JsonPointer::Index(pointer, i));
        } else if (j.is_string()) {
            // Each string value is tried whatever its key, so the check needs no list of the
            // fields that hold calls.
            Call(j.get<std::string>(), pointer);
        }
    }

    // Any string that reads as a call of Mainmeu.StartGame: a malformed call or an unknown method is
    // the loader's to report, so only a well-formed mission call is looked at here.
    void Call(const std::string& text, const std::string& pointer) {
        // A cheap filter that spares most strings the full parse.
        if (text.find("StartGame") == std::string::npos) return;
        engine::UiCall call;
        std::string error;
        if (!engine::UiCall::Parse(text, call, error) || call.typeName != "Mainmeu" ||
            call.method != "StartGame")
            return;
        if (call.argKind == engine::UiCall::ArgKind::Value)
            return;  // the control's value: known only at run time
        if (call.argKind != engine::UiCall::ArgKind::String) {
            Report(pointer,
                   "\"" + text + "\" must name its mission in quotes, as in Mainmeu.StartGame('Mission1')");
            return;
        }
        // The cast throws if the argument is not a string, so the test of argKind above has to
        // come first.
        const std::string mission = std::any_cast<std::string>(call.argument);
        const std::string path = kMissionFolder + mission;
        // The comparison is exact, including case, even where the file system would accept another
        // spelling.
        if (std::find(templates_.begin(), templates_.end(), path) != templates_.end()) return;
        Report(pointer, "\"" + text + "\" starts the mission template " + path +
                            ", and there is no resources/" + path +
                            ".json; known missions: " + KnownMissions());
    }

    std::string KnownMissions() const {
        std::string list;
        const std::string folder = kMissionFolder;
        // Keeps only templates directly in the mission folder and cuts the prefix:
        // "Prefab/Scenes/Mission1" is listed as "Mission1", while "Prefab/Scenes/Old/Mission1" is
        // skipped because of its further slash.
        for (const std::string& t : templates_)
            if (t.rfind(folder, 0) == 0 && t.find('/', folder.size()) == std::string::npos)
                list += (list.empty() ? "" : ", ") + t.substr(folder.size());
        return list.empty() ? "(none)" : list;
    }

    void Report(const std::string& pointer, std::string message) {
        errors_.push_back({file_, pointer, 0, 0, std::move(message), true});
    }

    const std::vector<std::string>& templates_;
    std::vector<engine::ContentError>& errors_;
    std::string file_;
};

// False means the file could not be read or parsed, and the caller then skips it. The reason is
// dropped. The limit is 16 * 1048576 = 16777216 bytes.
bool ReadJson(const std::filesystem::path& path, const std::string& file, engine::Json& doc) {
    // As the loader reads: regular files only (a FIFO named *.json would block), of bounded size.
    engine::TextFile::Result read = engine::TextFile::Read(path.string(), 16u << 20);
    if (!read.ok()) return false;
    engine::ContentError ignored;
    return engine::JsonText::Parse(read.text, file, doc, ignored);
}

}  // namespace

std::vector<engine::ContentError> MissionCallCheck::Run(const std::filesystem::path& root,
                                                        const std::vector<std::string>& scenes,
                                                        const std::vector<std::string>& templates) {
    std::vector<engine::ContentError> errors;
    // One walker serves both folders, so the bootstrap it remembers is the first in the scenes, or
    // in the templates when no scene has one.
    Walker walker(templates, errors);
    auto walk = [&](const std::string& folder, const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            // The name "Main" in "scenes" gives "scenes/Main.json", which is both the path under
            // the root and the name shown in errors.
            const std::string file = folder + "/" + name + ".json";
            engine::Json doc;
            if (ReadJson(root / file, file, doc)) walker.File(file, doc);
        }
    };
    walk("scenes", scenes);
    walk("resources", templates);
    const std::string fallback = std::string(kMissionFolder) + kFallbackMission;
    // The fallback matters only if some document has a bootstrap, and this is known only after
    // both walks. However many there are, a missing fallback is reported once, at the first.
    if (!walker.bootstrapFile.empty() &&
        std::find(templates.begin(), templates.end(), fallback) == templates.end()) {
        errors.push_back({walker.bootstrapFile, walker.bootstrapPointer, 0, 0,
                          "LoadGameSceneWithPrefab loads " + fallback +
                              " when no mission was chosen, and there is no resources/" + fallback + ".json",
                          true});
    }
    return errors;
}

}  // namespace kosmara::app
