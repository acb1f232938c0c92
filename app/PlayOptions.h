// Options of `kosmara play`.
#pragma once
#include <cstdint>
#include <string>

namespace kosmara::app {

struct PlayOptions {
    std::string command = "play";  // the subcommand running the game, for its messages (play, render, view)
    std::string scene;             // empty: the main menu (build index 0)
    std::string mission;  // empty: the bot (if any) clicks the first mission button, unless `scene` is set
    double seconds = 60;  // game seconds to run
    bool secondsGiven = false;  // --seconds was given (a script's end event decides otherwise)
    int fps = 60;               // simulated frames per second
    uint64_t seed = 1;
    std::string pilot = "bot";  // "bot" or "none"
    std::string inputFile;
    std::string recordFile;
    std::string settingsFile;  // empty: the user's data directory
    std::string contentDir;    // empty: the built-in content folder
    std::string summaryFile;
    std::string dumpFile;    // the live scene as JSON at the end of the run
    double dumpEvery = 0;    // game seconds between timed dumps next to dumpFile (0: none)
    std::string audioFile;   // the run's sound, mixed offline, as a WAV file
    bool liveSound = false;  // play the sound on the sound device (view)
    double hudEvery = 5;
    bool quiet = false;
    // The lowest level of log line printed: "info", "warning" or "error".
    std::string log = "warning";
};

}  // namespace kosmara::app
