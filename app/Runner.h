// `kosmara play`: runs the game headless at a fixed frame rate with scripted input and/or the bot,
// printing log and HUD lines, and ends with a summary.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/PlayOptions.h"
#include "app/RunnerHooks.h"

namespace kosmara::app {

class RunSound;

struct RunSummary {
    int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double msMedian = 0, msP99 = 0, msMax = 0;
    std::string scene;
    std::string mission;
    int64_t score = 0, kills = 0;
    int64_t totalKills = 0, totalScore = 0;
    int64_t gameOvers = 0;
    int64_t adsShown = 0;
    int64_t warnings = 0, errors = 0;
    int64_t objects = 0;  // live scene objects at the end, active or not
    std::string stateHash;

    // The summary as JSON; without the wall-clock figures when `withTimings` is false.
    std::string ToJson(bool withTimings = true) const;
};

class Runner {
public:
    static constexpr int kMaxFps = 1000;
    static constexpr double kMaxSeconds = 1e6;  // about 11.5 days of game time

    Runner(PlayOptions options, std::ostream& out, std::ostream& err);
    // 0 on a completed run; 1 when the summary or record could not be written; 2 for bad options or
    // input files; 3 when content failed to load (at the start or during the run, which then stops),
    // with the first error on the error stream.
    int Run();
    const RunSummary& summary() const { return summary_; }
    // What the run applied (script and bot), in the input file format.
    const InputScript& recorded() const { return recorded_; }
    // Lets a front end join the run (see RunnerHooks); call before Run.
    void SetHooks(RunnerHooks hooks) { hooks_ = std::move(hooks); }
    // Holds the run's sound while a front end is paused between frames (from a hook during Run).
    void PauseSound(bool paused);
    // Live input a front end fed the world before the coming frame (from beforeFrame), for the record:
    // it is stamped with that frame's time and kept only when the run writes its record.
    void RecordLive(InputEvent e);

private:
    // "kosmara play: " (or render, view) before each message of the run.
    std::string Prefix() const { return "kosmara " + options_.command + ": "; }

    // Writes `text` to `path`, checking the write and the close; false with a message on failure.
    bool WriteFile(const std::string& path, const std::string& text, const char* what);

    PlayOptions options_;
    RunSound* sound_ = nullptr;  // the running Run's sound, for PauseSound
    std::ostream& out_;
    std::ostream& err_;
    RunSummary summary_;
    InputScript recorded_;
    std::vector<InputEvent> live_;  // from RecordLive, waiting for the coming frame's time
    RunnerHooks hooks_;
};

}  // namespace kosmara::app
