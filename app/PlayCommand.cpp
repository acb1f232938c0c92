// `kosmara play` on the command line.
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "app/Runner.h"

namespace kosmara::app {

void AddPlayOptions(CLI::App& cmd, PlayOptions& o) {
    PlayOptions* options = &o;
    cmd.add_option("--scene", options->scene,
                   "Start in this scene of content/build.json instead of the main menu; no mission is "
                   "clicked unless --mission names one of its buttons (see `kosmara list`)");
    cmd.add_option("--mission", options->mission,
                   "Click this mission's button in the main menu (or the --scene menu) on the first frame");
    cmd.add_option("--seconds", options->seconds, "Game seconds to run")->capture_default_str();
    cmd.add_option("--fps", options->fps, "Simulated frames per second")->capture_default_str();
    cmd.add_option("--seed", options->seed, "Seed of the world's random generator")->capture_default_str();
    cmd.add_option("--pilot", options->pilot,
                   "bot: a bot flies the player's craft; none: controls are left alone")
        ->check(CLI::IsMember({"bot", "none"}))
        ->capture_default_str();
    cmd.add_option("--input", options->inputFile, "JSON timeline of input events to apply");
    cmd.add_option("--record", options->recordFile, "Write every input the run applied to this file");
    cmd.add_option("--settings", options->settingsFile, "Settings file (default: the user's data directory)");
    cmd.add_option("--content", options->contentDir, "Content folder (default: the built-in content)");
    cmd.add_option("--summary", options->summaryFile, "Write the end-of-run summary as JSON to this file");
    cmd.add_option("--dump", options->dumpFile,
                   "At the end, write the live scene to this file as JSON: every object in hierarchy "
                   "order with its pose and its components' fields");
    cmd.add_option("--dump-every", options->dumpEvery,
                   "Also dump every this many game seconds, the game time before the extension "
                   "(dump.json: dump-0010.000.json); needs --dump")
        ->check(CLI::PositiveNumber);
    cmd.add_option("--hud-every", options->hudEvery, "Game seconds between HUD lines (0: none)")
        ->capture_default_str();
    cmd.add_flag("--quiet", options->quiet, "Print only the summary");
}

void AddPlayCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand("play", "Play the game headless from the main menu or a named scene");
    AddPlayOptions(*play, *options);
    play->callback([options, &exitCode] {
        Runner runner(*options, std::cout, std::cerr);
        exitCode = runner.Run();
    });
}

}  // namespace kosmara::app
