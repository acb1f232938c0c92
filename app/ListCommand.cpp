// The lists of `kosmara list`, read through the same services a game uses, in a quiet world.
#include "app/ListCommand.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/ContentFiles.h"
#include "app/Controls.h"
#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "game/Mainmeu.h"

namespace kosmara::app {

// Builds a temporary world over the chosen content folder and prints three lists from it: the
// scenes of the build list, the mission buttons found in the loaded main menu, and the template
// names on disk. Everything is gathered before anything is printed, so the JSON and the plain text
// show the same data. The exit code starts at 0 and becomes 3 for problems that still leave
// something to list, while a missing folder ends the run at once with 2. AddListCommand fills a
// ListOptions from the command line and passes the code out.
int ListCommand::Run(std::ostream& out, std::ostream& err) {
    engine::WorldOptions wo;
    wo.settingsInMemory = true;
    wo.contentRoot = options_.contentDir;
    engine::World world(wo);
    world.log().AddSink([](const engine::LogEntry&) {});
    const std::filesystem::path root = world.resources().contentRoot();
    // With an error code the query returns false instead of throwing, so an unreadable path ends
    // in the message below.
    std::error_code ec;
    if (!std::filesystem::is_directory(root, ec)) {
        err << "kosmara list: no content folder at " << root.string() << "\n";
        return 2;
    }
    int code = 0;
    engine::Scenes& scenes = world.scenes();
    const std::vector<std::string> buildList = scenes.BuildList();
    for (const engine::ContentError& e : scenes.BuildListErrors()) {
        err << "kosmara list: " << e.ToString() << "\n";
        code = 3;
    }
    std::vector<MissionButton> missions;
    if (!buildList.empty()) {
        // This is static state, not part of the new world, so it is cleared before the menu loads.
        Mainmeu::ActiveSceneName.reset();
        scenes.Load(0);
        scenes.ApplyPendingLoad();
        if (scenes.ActiveName().empty()) {
            err << "kosmara list: the main menu (" << buildList[0]
                << ") did not load, so its missions are not listed; run `kosmara check`\n";
            code = 3;
        }
        missions = MissionButtonsOf(world);
    }
    const std::vector<std::string> templates = JsonFilesUnder(root / "resources");

    if (options_.json) {
        // The ordered variant keeps the keys as inserted: scenes, missions, templates.
        nlohmann::ordered_json j;
        j["scenes"] = nlohmann::ordered_json::array();
        for (size_t i = 0; i < buildList.size(); ++i)
            j["scenes"].push_back({{"index", i}, {"name", buildList[i]}});
        j["missions"] = nlohmann::ordered_json::array();
        for (const MissionButton& m : missions)
            j["missions"].push_back({{"button", m.button},
                                     {"mission", m.mission},
                                     {"template", m.mission.empty() ? "" : "Prefab/Scenes/" + m.mission}});
        j["templates"] = templates;
        out << j.dump(2) << "\n";
        return code;
    }
    // The built-in content is named as a player knows it; another folder by the path given.
    const std::string shown = options_.contentDir.empty() ? std::string("content") : root.string();
    out << "scenes (" << shown << "/build.json; play one with --scene NAME):\n";
    for (size_t i = 0; i < buildList.size(); ++i)
        out << "  " << i << "  " << buildList[i] << "\n";
    out << "missions (buttons of the main menu; play one with --mission BUTTON):\n";
    for (const MissionButton& m : missions) {
        out << "  " << m.button;
        // A button without a mission gets no suffix here, while the JSON keeps its template key
        // with an empty value.
        if (!m.mission.empty()) out << "  (loads Prefab/Scenes/" << m.mission << ")";
        out << "\n";
    }
    out << "templates (" << shown << "/resources):\n";
    for (const std::string& t : templates)
        out << "  " << t << "\n";
    return code;
}

void AddListCommand(CLI::App& app, int& exitCode) {
    // CLI11 keeps references to these fields and fills them after this function has returned; the
    // callback's copy of the pointer keeps them alive.
    auto options = std::make_shared<ListOptions>();
    CLI::App* list = app.add_subcommand(
        "list",
        "List what can be played: the scenes of the build list, the main menu's missions and the "
        "templates under content/resources");
    list->add_option("--content", options->contentDir, "Content folder (default: the built-in content)");
    list->add_flag("--json", options->json, "Print the lists as one JSON object");
    list->callback([options, &exitCode] { exitCode = ListCommand(*options).Run(std::cout, std::cerr); });
}

}  // namespace kosmara::app
