// The play loop: option checks; set-up (scene 0 or a named scene, the mission button); the frame step
// (script and bot input, the frame, tallies, HUD lines, dumps); the summary and outputs.
#include "app/Runner.h"
#include "app/SettingsFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <ostream>
#include <unordered_map>

#include "app/AllTypes.h"
#include "app/BotPilot.h"
#include "app/Cadence.h"
#include "app/Controls.h"
#include "app/FrameStats.h"
#include "app/GameTally.h"
#include "app/RunFiles.h"
#include "app/RunSound.h"
#include "app/SceneDump.h"
#include "app/ScriptNames.h"
#include "app/StateHash.h"
#include "app/StopSignals.h"
#include "engine/Engine.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/TextFile.h"
#include "engine/gui/Gui.h"
#include "game/GameUI.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"

namespace kosmara::app {
namespace {

// The seconds fill at least seven places, so lines align: 10 gives "[  10.00s] ". Even
// kMaxSeconds, "1000000.00", fits in the buffer.
std::string Stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%7.2fs] ", t);
    return buf;
}

// "Kills 3  Score 750  Armor 640  Ammo 24" from the HUD's labels in the last repaint, or empty.
std::string HudText(engine::World& world) {
    std::string kills, score, armor, lower;
    // If the list holds an id more than once, the last one drawn wins.
    for (const engine::DrawCommand& c : world.gui().drawList()) {
        const std::string_view id = c.id;
        if (id == GameUI::kHudKills)
            kills = c.text;
        else if (id == GameUI::kHudScore)
            score = c.text;
        else if (id == GameUI::kHudArmor)
            armor = c.text;
        else if (id == GameUI::kHudAmmo)
            lower = c.text;
    }
    // No kills label means the HUD was not drawn; Run then prints the state of the game screen
    // instead.
    if (kills.empty()) return {};
    std::string line = kills + "  " + score + "  " + armor;
    // The ammo label holds either a count or a reloading text. "24" becomes "Ammo 24", while text
    // that starts with "Reloading" stands as it is.
    if (!lower.empty()) line += "  " + (lower.rfind("Reloading", 0) == 0 ? lower : "Ammo " + lower);
    return line;
}

// "A, B, C", or "(none)".
std::string JoinNames(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ", ") + n;
    return list.empty() ? "(none)" : list;
}

// The reason the option values cannot make a run, or empty.
std::string CheckValues(const PlayOptions& o) {
    // The engine caps a frame's step at maxDelta, so slower rates would play less than was asked.
    const int minFps = static_cast<int>(std::ceil(1.0 / engine::Time().maxDelta() - 1e-6));
    char buf[200];
    if (o.fps < minFps || o.fps > Runner::kMaxFps) {
        std::snprintf(buf, sizeof buf,
                      "--fps must be from %d to %d (a frame's step is at most 1/%d s), not %d", minFps,
                      Runner::kMaxFps, minFps, o.fps);
        return buf;
    }
    if (!(o.seconds >= 0 && o.seconds <= Runner::kMaxSeconds)) {
        std::snprintf(buf, sizeof buf, "--seconds must be from 0 to %.0f game seconds, not %g",
                      Runner::kMaxSeconds, o.seconds);
        return buf;
    }
    if (!(o.hudEvery >= 0 && std::isfinite(o.hudEvery))) {
        std::snprintf(buf, sizeof buf, "--hud-every must be a number of game seconds (0: none), not %g",
                      o.hudEvery);
        return buf;
    }
    return {};
}

}  // namespace

struct Runner::Session {
    explicit Session(const PlayOptions& o) : dumps(o.dumpEvery, o.dumpEvery > 0 ? o.dumpEvery : 1e300) {}

    GameTally tally;  // before the world, whose log counts into it
    std::unique_ptr<engine::World> world;
    std::optional<Controls> controls;
    BotPilot bot;
    bool useBot = false;
    bool namedScene = false;
    std::string missionButton;  // the mission to click at frame 1, or empty
    bool missionChosen = false;
    size_t nextScript = 0;                              // the next script event to apply
    std::unordered_map<std::string, size_t> openHolds;  // recorded hold index by name
    bool recording = false;  // only a run that writes its record keeps one, so its memory stays flat
    float dt = 0;
    // --seconds is game time: frames run until the game clock has gone that far, so a scene that
    // speeds time up plays as many game seconds as asked, in fewer frames. A frame of a paused game
    // (time scale 0) counts at its own length, so a paused game still ends. The slack of a millionth
    // keeps rounding in the float frame length from adding a frame.
    double played = 0;
    double stopAt = 0;
    double scriptEnd = -1;  // the script's end event, or negative
    FrameStats frameMs;
    double nextHud = 1e300;
    // The GUI's draw list is read by a front end's frames and by HUD lines only; with no front end,
    // other frames skip the drawing (the passes still run). A line due on a frame that did not draw
    // waits for the next.
    bool skipUnreadDrawing = false;
    bool drewFrame = true;
    bool hudLate = false;
    Cadence dumps;
    int code = 0;  // 1 once an output could not be written
    // After one dump fails (a full disk) no more are tried: the run goes on, and ends with exit 1.
    bool dumpsStopped = false;
    double wallStart = 0;
    std::string contentFailed;  // the first error of content that failed to load during the run
    int64_t frame = 0;          // frames run
    bool going = false;         // whether Step plays another frame
    // From the end of set-up a stop request still ends with the outputs written.
    std::optional<StopSignals> signals;
    std::optional<RunSound> sound;
};

// The streams are kept by reference and must outlive the runner.
Runner::Runner(PlayOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

Runner::~Runner() = default;

int Runner::Run() {
    // This loop shows no frames: unless a hook reads them, the GUI draws only what HUD lines read.
    if (const int code = Start(static_cast<bool>(hooks_.afterFrame))) return code;
    while (Step()) {
    }
    return Finish();
}

int Runner::Start(bool framesRead) {
    if (startCode_ != -1) return startCode_;
    framesRead_ = framesRead;
    startCode_ = CheckOptions();
    if (startCode_ == 0) startCode_ = SetUp();
    if (startCode_ != 0) session_.reset();
    return startCode_;
}

engine::World* Runner::world() {
    return session_ ? session_->world.get() : nullptr;
}

int Runner::CheckOptions() {
    if (std::string bad = CheckValues(options_); !bad.empty()) {
        err_ << Prefix() << bad << "\n";
        return 2;
    }
    if (std::string bad = RunFiles::Check(options_); !bad.empty()) {
        err_ << Prefix() << bad << "\n";
        return 2;
    }
    if (!(options_.dumpEvery >= 0) || (options_.dumpEvery > 0 && options_.dumpFile.empty())) {
        err_ << Prefix() << "--dump-every needs --dump FILE and a positive number of game seconds\n";
        return 2;
    }
    if (options_.log != "info" && options_.log != "warning" && options_.log != "error") {
        err_ << Prefix() << "--log must be info, warning or error, not \""
             << engine::TextFile::Printable(options_.log, 60) << "\"\n";
        return 2;
    }
    if (options_.pilot != "bot" && options_.pilot != "none") {
        err_ << Prefix() << "--pilot must be bot or none, not \""
             << engine::TextFile::Printable(options_.pilot, 60) << "\"\n";
        return 2;
    }
    if (!options_.inputFile.empty()) {
        std::string error;
        auto loaded = InputScript::Load(options_.inputFile, error);
        if (!loaded) {
            err_ << Prefix() << error << "\n";
            return 2;
        }
        script_ = std::move(*loaded);
    }
    return 0;
}

int Runner::SetUp() {
    RegisterAllTypes();
    engine::TypeRegistry::Global().ResetClassState();
    session_ = std::make_unique<Session>(options_);
    Session& s = *session_;
    engine::WorldOptions wo;
    wo.seed = options_.seed;
    wo.settingsPath = options_.settingsFile;
    wo.contentRoot = options_.contentDir;
    // The content folder is checked before a world reads anything from it, so a broken settings file
    // is reported once, as `kosmara check` reports it, and not first by the service that reads it.
    const std::filesystem::path root = engine::Resources::RootFor(options_.contentDir);
    if (std::error_code ec; !std::filesystem::is_directory(root, ec)) {
        err_ << Prefix() << "no content folder at " << engine::TextFile::Printable(root.string()) << "\n";
        return 2;
    }
    if (std::string bad = RunFiles::CheckContent(options_, root); !bad.empty()) {
        err_ << Prefix() << bad << "\n";
        return 2;
    }
    // The settings files are read lazily or leniently during a run; a broken one stops it here instead,
    // with the error `kosmara check` prints.
    if (auto bad = SettingsFileCheck::Run(root, false); !bad.empty()) {
        err_ << Prefix() << bad.front().ToString() << "\n";
        return 3;
    }
    s.world = std::make_unique<engine::World>(wo);
    engine::World& world = *s.world;

    // Info lines (the advert countdown, "ads: initialised") only when asked for; they still count.
    const engine::LogLevel printed = options_.log == "info"      ? engine::LogLevel::Info
                                     : options_.log == "warning" ? engine::LogLevel::Warning
                                                                 : engine::LogLevel::Error;
    world.log().AddSink([this, &tally = s.tally, printed](const engine::LogEntry& e) {
        tally.OnLog(e);
        if (!options_.quiet && e.level >= printed) out_ << engine::Log::Format(e) << "\n";
    });

    engine::Scenes& scenes = world.scenes();
    s.namedScene = !options_.scene.empty();
    if (s.namedScene) {
        if (scenes.BuildList().empty() && !scenes.BuildListErrors().empty()) {
            for (const engine::ContentError& e : scenes.BuildListErrors())
                err_ << Prefix() << e.ToString() << "\n";
            return 3;
        }
        if (scenes.BuildIndexOf(options_.scene) < 0) {
            err_ << Prefix() << "no scene \"" << engine::TextFile::Printable(options_.scene, 60)
                 << "\" in content/build.json; known scenes: " << JoinNames(scenes.BuildList()) << "\n";
            return 2;
        }
        scenes.Load(options_.scene);
    } else {
        scenes.Load(0);
    }
    scenes.ApplyPendingLoad();
    if (scenes.ActiveName().empty()) {
        err_ << Prefix()
             << (s.namedScene ? "the scene \"" + engine::TextFile::Printable(options_.scene, 60) + "\""
                              : std::string("the main menu (build index 0)"))
             << " did not load (run `kosmara check`)"
             << (world.resources().firstLoadError().empty() ? std::string()
                                                            : ": " + world.resources().firstLoadError())
             << "\n";
        return 3;
    }
    if (!script_.events.empty()) {
        // Names are checked against the whole content now, not found missing an hour into the run.
        const ScriptNames names = ScriptNames::Gather(options_.contentDir);
        if (std::string bad = names.Check(script_, options_.inputFile); !bad.empty()) {
            err_ << Prefix() << bad
                 << (names.contentBroken ? " (some content failed to load; run `kosmara check`)" : "")
                 << "\n";
            return 2;
        }
    }

    if (!options_.mission.empty()) {
        std::vector<std::string> known = MissionButtons(world);
        if (known.empty()) {
            err_ << Prefix() << "--mission needs a scene with mission buttons, and " << scenes.ActiveName()
                 << " has none; leave out --scene, or give the main menu's name\n";
            return 2;
        }
        if (std::find(known.begin(), known.end(), options_.mission) == known.end()) {
            err_ << Prefix() << "no mission \"" << engine::TextFile::Printable(options_.mission, 60)
                 << "\"; known missions: " << JoinNames(known) << "\n";
            return 2;
        }
        s.missionButton = options_.mission;
    }

    s.controls.emplace(world);
    s.useBot = options_.pilot == "bot";
    // A named scene is played as it is: nobody clicks a mission unless --mission says which.
    s.missionChosen = !s.missionButton.empty() ? false : !s.useBot || s.namedScene;
    s.recording = !options_.recordFile.empty();
    s.dt = 1.0f / static_cast<float>(options_.fps);
    // A script that ends ("end": a closed window) runs until then unless --seconds says otherwise.
    s.scriptEnd = script_.EndTime();
    s.stopAt = (s.scriptEnd >= 0 && !options_.secondsGiven ? s.scriptEnd + 1 : options_.seconds) * (1 - 1e-6);
    s.nextHud = options_.hudEvery > 0 ? options_.hudEvery : 1e300;
    s.wallStart = world.time().realtimeSinceStartup();
    s.skipUnreadDrawing = !framesRead_;

    s.signals.emplace();
    s.sound.emplace(!options_.audioFile.empty() ? RunSound::Mode::File
                    : options_.liveSound        ? RunSound::Mode::Live
                                                : RunSound::Mode::None,
                    options_.audioFile);
    if (std::string why; !s.sound->Start(world, why)) {
        err_ << Prefix() << why << "\n";
        return 1;
    }
    if (hooks_.started) hooks_.started(world);
    s.going = true;
    return 0;
}

bool Runner::Step() {
    if (!session_ || !session_->going) return false;
    Session& s = *session_;
    engine::World& world = *s.world;
    s.going = false;
    if (!(s.played < s.stopAt)) return false;
    const int64_t i = s.frame;
    const engine::Time& time = world.time();
    // The game time this frame will reach.
    auto frameTime = [&] {
        return time.nowPrecise() + std::min(s.dt, time.maxDelta()) * std::max(time.timeScale, 0.0f);
    };
    if (hooks_.beforeFrame && !hooks_.beforeFrame(world, i)) {
        // Stopped from outside (a closed window): a replay of the record stops at the same frame.
        if (s.recording) {
            InputEvent end;
            end.kind = InputEvent::Kind::End;
            end.at = frameTime();
            recorded_.events.push_back(end);
        }
        return false;
    }
    const double now = frameTime();
    for (InputEvent& e : live_) {
        e.at = now;
        recorded_.events.push_back(std::move(e));
    }
    live_.clear();
    if (s.scriptEnd >= 0 && s.scriptEnd <= now + 1e-9) return false;
    ApplyInput(now);
    s.drewFrame = !s.skipUnreadDrawing || (!options_.quiet && (s.hudLate || now + 1e-9 >= s.nextHud));
    world.gui().SetDrawing(s.drewFrame);

    const double t0 = time.realtimeSinceStartup();
    world.RunFrame(s.dt);
    ++s.frame;
    s.played += time.delta() > 0 ? time.delta() : time.unscaledDelta();
    s.frameMs.Add((time.realtimeSinceStartup() - t0) * 1000.0);
    s.sound->AfterFrame(world);
    if (hooks_.afterFrame) hooks_.afterFrame(world, i);
    if (const std::string& broken = world.resources().firstLoadError(); !broken.empty()) {
        s.contentFailed = broken;
        return false;
    }
    if (i == 0 && s.useBot && s.namedScene && s.missionButton.empty() && !world.FindFirst<PlayerController>())
        err_ << Prefix() << world.scenes().ActiveName()
             << " has no player craft; the bot pilot does nothing here (--pilot none leaves it out)\n";
    s.tally.AfterFrame(world);
    ReportFrame();
    if (StopSignals::Received()) return false;
    s.going = s.played < s.stopAt;
    return s.going;
}

void Runner::ApplyInput(double now) {
    Session& s = *session_;
    s.controls->ReleaseDue(now);
    if (s.frame == 1 && !s.missionButton.empty() && !s.missionChosen) {
        InputEvent click;
        click.kind = InputEvent::Kind::Click;
        click.at = now;
        click.name = s.missionButton;
        Apply(click);
        s.missionChosen = true;
    }
    while (s.nextScript < script_.events.size() && script_.events[s.nextScript].at <= now + 1e-9)
        Apply(script_.events[s.nextScript++]);
    if (!s.useBot || s.frame < 1) return;
    BotPilot::Actions a = s.bot.Decide(*s.world, now, s.missionChosen);
    for (const std::string& name : a.releases) {
        s.controls->ReleaseHold(name);
        if (auto it = s.openHolds.find(name); it != s.openHolds.end()) {
            recorded_.events[it->second].duration = now - recorded_.events[it->second].at;
            s.openHolds.erase(it);
        }
    }
    for (const InputEvent& e : a.events) {
        Apply(e);
        if (e.kind == InputEvent::Kind::Click && !s.missionChosen) s.missionChosen = true;
    }
}

void Runner::Apply(const InputEvent& e) {
    Session& s = *session_;
    s.controls->Apply(e);
    if (!s.recording) return;
    recorded_.events.push_back(e);
    if (e.kind == InputEvent::Kind::Hold) s.openHolds[e.name] = recorded_.events.size() - 1;
    if (auto it = s.openHolds.find(e.name); e.kind == InputEvent::Kind::Release && it != s.openHolds.end()) {
        InputEvent& hold = recorded_.events[it->second];
        hold.duration = std::min(hold.duration, e.at - hold.at);
        s.openHolds.erase(it);
    }
}

void Runner::ReportFrame() {
    Session& s = *session_;
    engine::World& world = *s.world;
    const double now = world.time().nowPrecise();
    const bool hudDue = now + 1e-9 >= s.nextHud;
    s.hudLate = hudDue && !options_.quiet && !s.drewFrame;
    if (hudDue && !s.hudLate) {
        std::string hud = HudText(world);
        if (hud.empty()) {
            GameUI* ui = world.FindFirst<GameUI>();
            hud = ui && ui->Mode == 1 ? "game over" : ui && ui->Mode == 2 ? "hidden" : "(no HUD)";
            hud += " in " + world.scenes().ActiveName();
        }
        if (!options_.quiet) out_ << Stamp(now) << "hud: " << hud << "\n";
        s.nextHud += options_.hudEvery;
    }
    if (double due; s.dumps.Take(now, world.time().delta(), due))
        Dump(SceneDump::TimedPath(options_.dumpFile, now));
}

void Runner::Dump(const std::string& path) {
    Session& s = *session_;
    if (s.dumpsStopped) return;
    if (WriteFile(path, SceneDump::Write(*s.world), "scene dump")) return;
    s.code = 1;
    s.dumpsStopped = true;
    err_ << Prefix() << "no further scene dumps are written in this run\n";
}

void Runner::Summarise() {
    Session& s = *session_;
    engine::World& world = *s.world;
    RunSummary& r = summary_;
    r.frames = s.frame;
    r.gameSeconds = world.time().nowPrecise();
    r.wallSeconds = world.time().realtimeSinceStartup() - s.wallStart;
    r.msMedian = s.frameMs.Percentile(0.5);
    r.msP99 = s.frameMs.Percentile(0.99);
    r.msMax = s.frameMs.max();
    r.scene = world.scenes().ActiveName();
    r.mission = Mainmeu::ActiveSceneName.value_or("");
    s.tally.Fill(world, r);
    r.warnings = world.log().Count(engine::LogLevel::Warning);
    r.errors = world.log().Count(engine::LogLevel::Error);
    r.objects = SceneDump::CountObjects(world);
    StateHash hash;
    hash.AddWorld(world);
    for (int64_t v : {r.score, r.kills, r.totalKills, r.totalScore, r.gameOvers, r.adsShown})
        hash.Add(v);
    r.stateHash = hash.Hex();
}

int Runner::Finish() {
    if (startCode_ != 0 || !session_) return startCode_;
    Session& s = *session_;
    s.going = false;
    // A hold still down at the end was down through the last frame: its release falls a frame past the
    // end, or a replay would let go before that frame (a scripted one that ended keeps its length).
    for (auto& [name, index] : s.openHolds) {
        InputEvent& hold = recorded_.events[index];
        hold.duration = std::min(hold.duration, s.world->time().nowPrecise() + s.dt - hold.at);
    }
    Summarise();
    const int code = WriteOutputs();
    session_.reset();  // the world and its sound end with the run, as the caller's loop does
    return code;
}

int Runner::WriteOutputs() {
    Session& s = *session_;
    const RunSummary& r = summary_;
    out_ << "summary: " << r.ToJson() << "\n";
    if (!s.contentFailed.empty()) {
        err_ << Prefix() << "content failed to load, so the run stopped at " << Stamp(r.gameSeconds)
             << "(run `kosmara check`): " << s.contentFailed << "\n";
        return 3;
    }
    if (!options_.summaryFile.empty() && !WriteFile(options_.summaryFile, r.ToJson() + "\n", "summary"))
        s.code = 1;
    if (!options_.dumpFile.empty()) Dump(options_.dumpFile);
    if (!options_.recordFile.empty() && !WriteFile(options_.recordFile, recorded_.ToJson(), "record"))
        s.code = 1;
    if (std::string why; !s.sound->Finish(why)) {
        err_ << Prefix() << "could not write the sound to " << engine::TextFile::Printable(options_.audioFile)
             << ": " << why << "\n";
        s.code = 1;
    }
    if (const int signal = StopSignals::Received()) {
        err_ << Prefix() << "stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " after "
             << r.gameSeconds << " game seconds\n";
        return 128 + signal;
    }
    return s.code;
}

void Runner::RecordLive(InputEvent e) {
    if (!options_.recordFile.empty()) live_.push_back(std::move(e));
}

void Runner::PauseSound(bool paused) {
    if (session_ && session_->sound) session_->sound->SetPaused(paused);
}

bool Runner::WriteFile(const std::string& path, const std::string& text, const char* what) {
    std::string why;
    if (engine::AtomicFile::WriteWhole(path, text, why)) return true;
    err_ << Prefix() << "could not write the " << what << " to " << engine::TextFile::Printable(path) << ": "
         << why << "\n";
    return false;
}

}  // namespace kosmara::app
