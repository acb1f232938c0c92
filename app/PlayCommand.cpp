// `kosmara play` on the command line.
#include "app/PlayCommand.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>

#include "app/FrameLoop.h"
#include "app/Runner.h"

namespace kosmara::app {

namespace {

// An empty name would read as "not given" and quietly start from the main menu.
const CLI::Validator kNonEmpty(
    [](std::string& value) { return value.empty() ? std::string("must not be empty") : std::string(); }, "",
    "non-empty");

// A content folder that is not there would only show once the run starts, as a build list that did
// not load (exit 3); like `check` and `list`, say what is wrong before anything runs.
const CLI::Validator kContentFolder(
    [](std::string& value) {
        // The error_code overload reports a failed lookup as false instead of throwing, so a
        // missing path, an unreadable one and a plain file all end in the same message. An empty
        // string tells the parser that the value is accepted.
        std::error_code ec;
        return std::filesystem::is_directory(value, ec) ? std::string() : "no content folder at " + value;
    },
    "", "content folder");

// The parser alone would take "-1" and numbers past 2^64 - 1 as some other seed.
const CLI::Validator kSeed(
    [](std::string& value) {
        // The largest seed, 18446744073709551615, has 20 digits; its text serves both as the limit
        // for the comparison and in the message.
        const std::string max = std::to_string(std::numeric_limits<uint64_t>::max());
        // Only plain digits pass, so a sign, a space or a decimal point is refused, and "-1" fails
        // on its first character. The length limit also refuses a small number padded with zeros
        // beyond 20 characters.
        const bool digits =
            !value.empty() && value.size() <= max.size() &&
            std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
        // Comparing text is enough here: a shorter run of digits is always below the limit, and
        // two runs of equal length order as text just as they do as numbers. So
        // 18446744073709551616 is refused for its last digit, without ever being converted to a
        // type it would overflow.
        if (digits && (value.size() < max.size() || value <= max)) return std::string();
        return "must be a whole number from 0 to " + max;
    },
    "", "seed");

}  // namespace

// The parser keeps references to the fields of `o` and writes them while parsing, so the struct
// must outlive the command. Defaults shown in the help are read from the fields during this call,
// so a caller that wants another default must set it beforehand.
void AddPlayOptions(CLI::App& cmd, PlayOptions& o) {
    PlayOptions* options = &o;
    cmd.add_option("--scene", options->scene,
                   "Start in this scene of content/build.json instead of the main menu; no mission is "
                   "clicked unless --mission names one of its buttons (see `kosmara list`)")
        ->type_name("NAME")
        ->check(kNonEmpty);
    cmd.add_option("--mission", options->mission,
                   "Click this mission's button in the main menu (or the --scene menu) on the first frame; "
                   "without it the bot clicks the first mission (from the main menu only)")
        ->type_name("BUTTON")
        ->check(kNonEmpty);
    // The callback runs only when the option appears on the command line. The flag is needed
    // because a typed 60 and the default 60 leave the same number in `seconds`.
    cmd.add_option("--seconds", options->seconds,
                   "Game seconds to run (an input script with an end event runs until it by default)")
        ->each([options](const std::string&) { options->secondsGiven = true; })
        ->capture_default_str();
    cmd.add_option("--fps", options->fps, "Simulated frames per second")->capture_default_str();
    // The check sees the raw text before it is converted, which is why it can still tell a
    // negative or oversized number from a valid one.
    cmd.add_option("--seed", options->seed, "Seed of the world's random generator (0 to 2^64 - 1)")
        ->check(kSeed)
        ->capture_default_str();
    // Any other word is refused while parsing, so code that reads `pilot` after a command line was
    // parsed meets just these two values.
    cmd.add_option("--pilot", options->pilot,
                   "bot: a bot flies the player's craft (it does nothing in a scene without one); none: "
                   "only the --input script acts")
        ->check(CLI::IsMember({"bot", "none"}))
        ->capture_default_str();
    cmd.add_option("--input", options->inputFile,
                   "JSON timeline of input events to apply (`kosmara play --help` lists the forms)")
        ->type_name("FILE");
    cmd.add_option("--record", options->recordFile,
                   "Write every input the run applied (script and bot) to this file; replaying it with "
                   "--pilot none and the same seed gives the same state hash")
        ->type_name("FILE");
    cmd.add_option("--settings", options->settingsFile, "Settings file (default: the user's data directory)")
        ->type_name("FILE");
    // The folder is checked only when the option is given; otherwise the field stays empty, which
    // stands for the built-in content.
    cmd.add_option("--content", options->contentDir, "Content folder (default: the built-in content)")
        ->type_name("DIR")
        ->check(kContentFolder);
    cmd.add_option("--summary", options->summaryFile, "Write the end-of-run summary as JSON to this file")
        ->type_name("FILE");
    cmd.add_option("--dump", options->dumpFile,
                   "At the end, write the live scene to this file as JSON: every object in hierarchy "
                   "order with its pose and its components' fields")
        ->type_name("FILE");
    cmd.add_option("--dump-every", options->dumpEvery,
                   "Also dump every this many game seconds, the game time before the extension "
                   "(dump.json: dump-0010.000.json); needs --dump; 0: none")
        ->type_name("SECONDS");
    cmd.add_option("--audio", options->audioFile,
                   "Mix the run's sound offline and write it to this file as a WAV (16-bit PCM, 48 kHz "
                   "stereo); equal runs give equal bytes")
        ->type_name("FILE.wav");
    cmd.add_option("--hud-every", options->hudEvery, "Game seconds between HUD lines (0: none)")
        ->capture_default_str();
    cmd.add_flag("--quiet", options->quiet, "Print only the summary");
    cmd.add_option("--log", options->log, "Lowest log level printed: info, warning or error")
        ->capture_default_str();
}

void AddPlayCommand(CLI::App& app, int& exitCode) {
    // Shared ownership keeps the options alive after this function returns: the parser holds
    // references into them and the callback below holds the pointer. `exitCode` is captured by
    // reference instead, so the caller's variable must still exist when the command line is
    // parsed.
    auto options = std::make_shared<PlayOptions>();
    CLI::App* play = app.add_subcommand("play", "Play the game headless from the main menu or a named scene");
    AddPlayOptions(*play, *options);
    play->footer(R"(Input events (a JSON array, each applied on the first frame whose game time reaches "at"):
  {"at": 1, "click": "Restart"}                          a UI or on-screen button by name or path
  {"at": 2, "key": "Escape"}                             one key press
  {"at": 2, "hold": "Space", "for": 1.5}                 a key, input button or on-screen button
  {"at": 3, "release": "Space"}                          ends a hold early
  {"at": 3, "axis": "Vertical", "value": 0.5, "for": 2}  a joystick or input axis
  {"at": 4, "pointer": [960, 540], "press": true}        the pointer; a press, then a release: a click
  {"at": 5, "damage": 100000, "tag": "Player"}           ApplyDamage to every object with the tag
Device events, as `view --record` writes them: {"keyDown": "UpArrow"}, {"keyUp": ...}, {"mouseDown": 1},
  {"mouseUp": 1}, {"scroll": -1}, {"padDown": "A"}, {"padUp": ...}, {"padAxis": "LeftX", "value": 0.5},
  {"touchBegin": 3, "position": [200, 900]}, {"touchMove": ...}, {"touchEnd": ...},
  {"screen": [1280, 720]}, {"mainMenu": true}, {"end": true} (the run stops there; without --seconds it
  runs until then).
Exit codes: 0 a completed run, 2 bad options or input file, 3 content that failed to load.)");
    // The parser calls this once the subcommand's options have been read and checked, so the
    // fields are final here.
    play->callback([options, &exitCode] {
        // Frame by frame through the loop, so a page plays it without holding the browser up.
        auto runner = std::make_shared<Runner>(*options, std::cout, std::cerr);
        // A nonzero code means that the run did not start; it becomes the exit code, and neither
        // Step nor Finish is called.
        if (const int code = runner->Start(false)) {
            exitCode = code;
            return;
        }
        // Each turn plays one Step, and the loop goes on until Step returns false; Finish is
        // handed over separately for the end of the run. Both closures share ownership of the
        // runner, so it stays alive as long as the loop keeps either of them, even past the end of
        // this callback.
        exitCode = FrameLoop::Run(
            FrameLoop::Pace::Free,
            [runner](double&) { return runner->Step() ? FrameLoop::Turn::Again : FrameLoop::Turn::Done; },
            [runner] { return runner->Finish(); });
    });
}

}  // namespace kosmara::app
