// `kosmara play`: runs the game headless at a fixed frame rate with scripted input and/or the bot,
// printing log and HUD lines, and ends with a summary.
#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "app/InputScript.h"
#include "app/PlayOptions.h"
#include "app/RunSummary.h"
#include "app/RunnerHooks.h"

namespace engine {
class World;
}

namespace kosmara::app {

class Runner {
public:
    static constexpr int kMaxFps = 1000;
    static constexpr double kMaxSeconds = 1e6;  // about 11.5 days of game time

    Runner(PlayOptions options, std::ostream& out, std::ostream& err);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The whole run: Start, Step until it says stop, Finish. 0 on a completed run; 1 when the summary
    // or record could not be written; 2 for bad options or input files; 3 when content failed to load
    // (at the start or during the run, which then stops), with the first error on the error stream;
    // 128 + the signal's number after SIGINT or SIGTERM.
    int Run();

    // A front end that owns its own loop (a browser's frame callback) drives the same run one frame at
    // a time: Start; then Step once per frame while it returns true; then Finish.
    // Checks the options and input files, makes the world and loads the first scene. 0 when the run is
    // ready for its first frame, else the exit code (with the message on the error stream), and the
    // run is over. `framesRead`: the caller reads every frame's GUI drawing (it shows the frames); a
    // headless caller says false, and the GUI then draws only what HUD lines read, as in Run.
    int Start(bool framesRead = true);
    // Plays one frame (script, bot, the world's frame, tallies, HUD lines, dumps). False once the run
    // is over: its game seconds are played, the beforeFrame hook said stop, content failed to load or
    // a stop signal came. Does nothing and returns false when the run is not going.
    bool Step();
    // Writes the summary line and the output files and returns the run's exit code (see Run). Once,
    // after a Start that returned 0; after a failed Start it returns that Start's code.
    int Finish();

    // The running world, from Start until the Runner goes; null before and after a failed Start.
    engine::World* world();
    const RunSummary& summary() const { return summary_; }
    // What the run applied (script and bot), in the input file format.
    const InputScript& recorded() const { return recorded_; }
    // Lets a front end join the run (see RunnerHooks); call before Start.
    void SetHooks(RunnerHooks hooks) { hooks_ = std::move(hooks); }
    // Holds the run's sound while a front end is paused between frames.
    void PauseSound(bool paused);
    // Live input a front end fed the world before the coming frame (from beforeFrame), for the record:
    // it is stamped with that frame's time and kept only when the run writes its record.
    void RecordLive(InputEvent e);

private:
    struct Session;  // what lives from Start to Finish: the world, its controls, the frame clock

    // "kosmara play: " (or render, view) before each message of the run.
    std::string Prefix() const { return "kosmara " + options_.command + ": "; }
    // The option values and the input script, before anything is made; 0 or the exit code.
    int CheckOptions();
    // The world, the content and settings checks, the first scene, the script's names, the mission
    // button and the sound; 0 or the exit code.
    int SetUp();
    // Input due before frame `now`: held keys ending, the mission click, script events, the bot.
    void ApplyInput(double now);
    // The HUD line and timed dump due after a frame.
    void ReportFrame();
    // Fills the summary from the world at the end.
    void Summarise();
    // The summary line and the output files; the run's exit code.
    int WriteOutputs();
    // Records `e` (when the run keeps a record) and applies it.
    void Apply(const InputEvent& e);
    // Writes the live scene to `path`; after one failure no more dumps are tried and the run ends
    // with exit 1.
    void Dump(const std::string& path);
    // Writes `text` to `path`, checking the write and the close; false with a message on failure.
    bool WriteFile(const std::string& path, const std::string& text, const char* what);

    PlayOptions options_;
    std::ostream& out_;
    std::ostream& err_;
    RunSummary summary_;
    InputScript script_;
    InputScript recorded_;
    std::vector<InputEvent> live_;  // from RecordLive, waiting for the coming frame's time
    RunnerHooks hooks_;
    std::unique_ptr<Session> session_;
    int startCode_ = -1;  // Start's result; -1 before Start
    bool framesRead_ = true;
};

}  // namespace kosmara::app
