// The content check: every file is loaded through the same Resources a game uses, in a quiet world.
#include "app/CheckCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>
#include <vector>

#include "app/BindingsCheck.h"
#include "app/ContentFiles.h"
#include "app/MissionCallCheck.h"
#include "app/SettingsFileCheck.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/World.h"
#include "engine/data/JsonFile.h"
#include "packages/joystick/ControlBindings.h"

namespace kosmara::app {

namespace fs = std::filesystem;

// The checks run in a fixed order and none stops the next, so one run lists the errors of every
// stage. Only a missing content folder ends it early, before anything is counted.
int CheckCommand::Run(std::ostream& out) {
    engine::WorldOptions options;
    options.settingsInMemory = true;
    options.contentRoot = options_.contentDir;
    engine::World world(options);
    world.log().AddSink([](const engine::LogEntry&) {});  // errors are printed below, each once
    const fs::path root = world.resources().contentRoot();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        out << "kosmara check: no content folder at " << root.string() << "\n";
        return 2;
    }

    size_t files = 0, errors = 0;
    // Every check reports through here, so the printed lines and the error count cannot drift
    // apart.
    auto report = [&](const std::vector<engine::ContentError>& list) {
        for (const engine::ContentError& e : list)
            out << e.ToString() << "\n";
        errors += list.size();
    };

    ++files;
    report(world.scenes().BuildListErrors());
    // Passing true also lists entries that are not regular files, so CheckScene gets to report
    // them instead of their being passed over.
    const std::vector<std::string> scenes = JsonFilesUnder(root / "scenes", true);
    const auto& buildList = world.scenes().BuildList();
    for (size_t i = 0; i < buildList.size(); ++i) {
        // An entry without a file is reported against its place in the build list: the third entry
        // gives "/scenes/2".
        if (std::find(scenes.begin(), scenes.end(), buildList[i]) != scenes.end()) continue;
        report({{"build.json", "/scenes/" + std::to_string(i), 0, 0,
                 "scene '" + buildList[i] + "' has no file scenes/" + buildList[i] + ".json", true}});
    }

    files += JsonFilesUnder(root / "assets", true).size();
    report(world.resources().CheckAssets());
    size_t warnings = 0;
    // Warnings are counted apart from errors and do not change the exit code.
    for (const engine::ContentError& w : world.resources().AssetWarnings()) {
        out << "warning: " << w.ToString() << "\n";
        ++warnings;
    }
    for (const std::string& name : scenes) {
        ++files;
        report(world.resources().CheckScene(name));
    }
    // The list is kept because the mission call check below needs the template names together with
    // the scene names.
    const std::vector<std::string> templates = JsonFilesUnder(root / "resources", true);
    for (const std::string& path : templates) {
        ++files;
        report(world.resources().CheckTemplate(path));
    }
    report(MissionCallCheck::Run(root, scenes, templates));
    // Settings files are counted only when present, but their check runs either way.
    for (const char* file : SettingsFileCheck::kFiles)
        if (engine::JsonFile::Exists(root, file)) ++files;
    report(SettingsFileCheck::Run(root, true));
    // The bindings file is likewise counted only if it exists. BindingsCheck gets the scene names
    // found on disk, not the build list, so scenes outside that list are covered too.
    if (std::error_code e; fs::exists(root / joystick::ControlBindings::kFile, e)) ++files;
    report(BindingsCheck::Run(root, scenes));
    out << "checked " << files << " files in " << root.string() << ": " << errors
        << (errors == 1 ? " error" : " errors");
    if (warnings > 0) out << ", " << warnings << (warnings == 1 ? " warning" : " warnings");
    out << "\n";
    return errors == 0 ? 0 : 1;
}

void AddCheckCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<CheckOptions>();
    // The callback runs during parsing, after this function has returned. It therefore shares
    // ownership of the options, while exitCode is held by reference and must outlive the parsing.
    CLI::App* check = app.add_subcommand(
        "check", "Load every scene, template and asset of the content folder and report every error");
    check->add_option("--content", options->contentDir, "Content folder (default: the built-in content)");
    check->callback([options, &exitCode] { exitCode = CheckCommand(*options).Run(std::cout); });
}

}  // namespace kosmara::app
