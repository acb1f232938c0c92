// The play loop: scene 0 or a named scene, the mission click, script and bot input, frames, HUD lines, the
// summary.
#include "app/Runner.h"
#include "app/SettingsFileCheck.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/AllTypes.h"
#include "app/BotPilot.h"
#include "app/Cadence.h"
#include "app/Controls.h"
#include "app/FrameStats.h"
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
#include "game/GameManager.h"
#include "game/GameUI.h"
#include "game/Mainmeu.h"
#include "game/PlayerController.h"

namespace kosmara::app {
namespace {

std::string Stamp(double t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "[%7.2fs] ", t);
    return buf;
}

// "Kills 3  Score 750  Armor 640  Ammo 24" from the HUD's labels in the last repaint, or empty.
std::string HudText(engine::World& world) {
    std::string kills, score, armor, lower;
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
    if (kills.empty()) return {};
    std::string line = kills + "  " + score + "  " + armor;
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

// The reason the options cannot make a run, or empty.
std::string CheckOptions(const PlayOptions& o) {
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

std::string RunSummary::ToJson(bool withTimings) const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    j["gameSeconds"] = std::round(gameSeconds * 1e6) / 1e6;
    if (withTimings) {
        j["wallSeconds"] = wallSeconds;
        j["msPerFrame"] = {{"median", msMedian}, {"p99", msP99}, {"max", msMax}};
    }
    j["scene"] = scene;
    j["mission"] = mission;
    j["score"] = score;
    j["kills"] = kills;
    j["totalKills"] = totalKills;
    j["totalScore"] = totalScore;
    j["gameOvers"] = gameOvers;
    j["adsShown"] = adsShown;
    j["warnings"] = warnings;
    j["errors"] = errors;
    j["objects"] = objects;
    j["stateHash"] = stateHash;
    return j.dump(2);
}

Runner::Runner(PlayOptions options, std::ostream& out, std::ostream& err)
    : options_(std::move(options)), out_(out), err_(err) {}

int Runner::Run() {
    if (std::string bad = CheckOptions(options_); !bad.empty()) {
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
    InputScript script;
    if (!options_.inputFile.empty()) {
        std::string error;
        auto loaded = InputScript::Load(options_.inputFile, error);
        if (!loaded) {
            err_ << Prefix() << error << "\n";
            return 2;
        }
        script = std::move(*loaded);
    }

    RegisterAllTypes();
    engine::TypeRegistry::Global().ResetClassState();
    engine::WorldOptions wo;
    wo.seed = options_.seed;
    wo.settingsPath = options_.settingsFile;
    wo.contentRoot = options_.contentDir;
    engine::World world(wo);
    if (std::error_code ec; !std::filesystem::is_directory(world.resources().contentRoot(), ec)) {
        err_ << Prefix() << "no content folder at "
             << engine::TextFile::Printable(world.resources().contentRoot().string()) << "\n";
        return 2;
    }
    if (std::string bad = RunFiles::CheckContent(options_, world.resources().contentRoot()); !bad.empty()) {
        err_ << Prefix() << bad << "\n";
        return 2;
    }
    // The settings files are read lazily or leniently during a run; a broken one stops it here instead,
    // with the error `kosmara check` prints.
    if (auto bad = SettingsFileCheck::Run(world.resources().contentRoot(), false); !bad.empty()) {
        err_ << Prefix() << bad.front().ToString() << "\n";
        return 3;
    }

    // Info lines (the advert countdown, "ads: initialised") only when asked for; they still count.
    const engine::LogLevel printed = options_.log == "info"      ? engine::LogLevel::Info
                                     : options_.log == "warning" ? engine::LogLevel::Warning
                                                                 : engine::LogLevel::Error;
    int64_t adsShown = 0;
    world.log().AddSink([&](const engine::LogEntry& e) {
        if (e.message.rfind("ads: interstitial shown", 0) == 0) ++adsShown;
        if (!options_.quiet && e.level >= printed) out_ << engine::Log::Format(e) << "\n";
    });

    engine::Scenes& scenes = world.scenes();
    const bool namedScene = !options_.scene.empty();
    if (namedScene) {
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
             << (namedScene ? "the scene \"" + engine::TextFile::Printable(options_.scene, 60) + "\""
                            : std::string("the main menu (build index 0)"))
             << " did not load (run `kosmara check`)"
             << (world.resources().firstLoadError().empty() ? std::string()
                                                            : ": " + world.resources().firstLoadError())
             << "\n";
        return 3;
    }
    if (!script.events.empty()) {
        // Names are checked against the whole content now, not found missing an hour into the run.
        const ScriptNames names = ScriptNames::Gather(options_.contentDir);
        if (std::string bad = names.Check(script, options_.inputFile); !bad.empty()) {
            err_ << Prefix() << bad
                 << (names.contentBroken ? " (some content failed to load; run `kosmara check`)" : "")
                 << "\n";
            return 2;
        }
    }

    std::string missionButton;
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
        missionButton = options_.mission;
    }

    Controls controls(world);
    BotPilot bot;
    const bool useBot = options_.pilot == "bot";
    // A named scene is played as it is: nobody clicks a mission unless --mission says which.
    bool missionChosen = !missionButton.empty() ? false : !useBot || namedScene;
    size_t nextScript = 0;
    std::unordered_map<std::string, size_t> openHolds;  // recorded hold index by name

    // Only a run that writes its record keeps one, so a long run's memory stays flat.
    const bool recording = !options_.recordFile.empty();
    auto apply = [&](const InputEvent& e) {
        controls.Apply(e);
        if (!recording) return;
        recorded_.events.push_back(e);
        if (e.kind == InputEvent::Kind::Hold) openHolds[e.name] = recorded_.events.size() - 1;
        if (auto it = openHolds.find(e.name); e.kind == InputEvent::Kind::Release && it != openHolds.end()) {
            InputEvent& hold = recorded_.events[it->second];
            hold.duration = std::min(hold.duration, e.at - hold.at);
            openHolds.erase(it);
        }
    };

    const float dt = 1.0f / static_cast<float>(options_.fps);
    // --seconds is game time: frames run until the game clock has gone that far, so a scene that
    // speeds time up plays as many game seconds as asked, in fewer frames. A frame of a paused game
    // (time scale 0) counts at its own length, so a paused game still ends. The slack of a millionth
    // keeps rounding in the float frame length from adding a frame.
    double played = 0;
    const double stopAt = options_.seconds * (1 - 1e-6);
    FrameStats frameMs;
    double nextHud = options_.hudEvery > 0 ? options_.hudEvery : 1e300;
    // The GUI's draw list is read by a front end's frames and by HUD lines only; other frames skip the
    // drawing (the passes still run). A HUD line due on a frame that did not draw waits for the next.
    const bool frontEndDraws = static_cast<bool>(hooks_.afterFrame);
    const bool hudLines = !options_.quiet && options_.hudEvery > 0;
    bool hudLate = false;
    Cadence dumps(options_.dumpEvery, options_.dumpEvery > 0 ? options_.dumpEvery : 1e300);
    int code = 0;  // 1 once an output could not be written
    // After one dump fails (a full disk) no more are tried: the run goes on, and ends with exit 1.
    bool dumpsStopped = false;
    auto dump = [&](const std::string& path) {
        if (dumpsStopped) return;
        if (WriteFile(path, SceneDump::Write(world), "scene dump")) return;
        code = 1;
        dumpsStopped = true;
        err_ << Prefix() << "no further scene dumps are written in this run\n";
    };
    engine::Ref<engine::SceneObject> lastGameUi, lastManager;
    int64_t lastKills = 0, lastScore = 0;
    const double wallStart = world.time().realtimeSinceStartup();
    std::string contentFailed;  // the first error of content that failed to load during the run

    const StopSignals signals;  // from here on a stop request still ends with the outputs written
    RunSound sound(!options_.audioFile.empty() ? RunSound::Mode::File
                   : options_.liveSound        ? RunSound::Mode::Live
                                               : RunSound::Mode::None,
                   options_.audioFile);
    sound_ = &sound;
    struct ForgetSound {
        RunSound*& sound;
        ~ForgetSound() { sound = nullptr; }
    } forgetSound{sound_};
    if (std::string why; !sound.Start(world, why)) {
        err_ << Prefix() << why << "\n";
        return 1;
    }
    if (hooks_.started) hooks_.started(world);
    int64_t framesRun = 0;
    for (int64_t i = 0; played < stopAt; ++i) {
        if (hooks_.beforeFrame && !hooks_.beforeFrame(world, i)) break;
        engine::Time& time = world.time();
        const double now = time.nowPrecise() + std::min(dt, time.maxDelta()) * std::max(time.timeScale, 0.0f);
        controls.ReleaseDue(now);
        if (i == 1 && !missionButton.empty() && !missionChosen) {
            InputEvent click;
            click.kind = InputEvent::Kind::Click;
            click.at = now;
            click.name = missionButton;
            apply(click);
            missionChosen = true;
        }
        while (nextScript < script.events.size() && script.events[nextScript].at <= now + 1e-9)
            apply(script.events[nextScript++]);
        if (useBot && i >= 1) {
            BotPilot::Actions a = bot.Decide(world, now, missionChosen);
            for (const std::string& name : a.releases) {
                controls.ReleaseHold(name);
                if (auto it = openHolds.find(name); it != openHolds.end()) {
                    recorded_.events[it->second].duration = now - recorded_.events[it->second].at;
                    openHolds.erase(it);
                }
            }
            for (const InputEvent& e : a.events) {
                apply(e);
                if (e.kind == InputEvent::Kind::Click && !missionChosen) missionChosen = true;
            }
        }

        const bool drawing = frontEndDraws || (hudLines && (hudLate || now + 1e-9 >= nextHud));
        world.gui().SetDrawing(drawing);
        const double t0 = world.time().realtimeSinceStartup();
        world.RunFrame(dt);
        ++framesRun;
        played += world.time().delta() > 0 ? world.time().delta() : world.time().unscaledDelta();
        frameMs.Add((world.time().realtimeSinceStartup() - t0) * 1000.0);
        sound.AfterFrame(world);
        if (hooks_.afterFrame) hooks_.afterFrame(world, i);
        if (const std::string& broken = world.resources().firstLoadError(); !broken.empty()) {
            contentFailed = broken;
            break;
        }
        if (i == 0 && useBot && namedScene && missionButton.empty() && !world.FindFirst<PlayerController>())
            err_ << Prefix() << scenes.ActiveName()
                 << " has no player craft; the bot pilot does nothing here (--pilot none leaves it out)\n";

        // Game overs and the counters of every game, which restarts reset.
        if (GameUI* ui = world.FindFirst<GameUI>();
            ui && ui->Mode == 1 && lastGameUi.get() != &ui->object()) {
            lastGameUi = ui->object();
            ++summary_.gameOvers;
        }
        if (GameManager* gm = world.FindFirst<GameManager>()) {
            if (lastManager.get() != &gm->object()) {
                lastManager = gm->object();
                lastKills = lastScore = 0;
            }
            summary_.totalKills += gm->Killed - lastKills;
            summary_.totalScore += gm->Score - lastScore;
            lastKills = gm->Killed;
            lastScore = gm->Score;
        }
        const bool hudDue = world.time().nowPrecise() + 1e-9 >= nextHud;
        hudLate = hudDue && hudLines && !drawing;
        if (hudDue && !hudLate) {
            std::string hud = HudText(world);
            if (hud.empty()) {
                GameUI* ui = world.FindFirst<GameUI>();
                hud = ui && ui->Mode == 1 ? "game over" : ui && ui->Mode == 2 ? "hidden" : "(no HUD)";
                hud += " in " + world.scenes().ActiveName();
            }
            if (!options_.quiet) out_ << Stamp(world.time().nowPrecise()) << "hud: " << hud << "\n";
            nextHud += options_.hudEvery;
        }
        if (double due; dumps.Take(world.time().nowPrecise(), world.time().delta(), due))
            dump(SceneDump::TimedPath(options_.dumpFile, world.time().nowPrecise()));
        if (StopSignals::Received()) break;
    }
    // A hold still down at the end was down through the last frame: its release falls a frame past the
    // end, or a replay would let go before that frame (a scripted one that ended keeps its length).
    for (auto& [name, index] : openHolds) {
        InputEvent& hold = recorded_.events[index];
        hold.duration = std::min(hold.duration, world.time().nowPrecise() + dt - hold.at);
    }

    RunSummary& s = summary_;
    s.frames = framesRun;
    s.gameSeconds = world.time().nowPrecise();
    s.wallSeconds = world.time().realtimeSinceStartup() - wallStart;
    s.msMedian = frameMs.Percentile(0.5);
    s.msP99 = frameMs.Percentile(0.99);
    s.msMax = frameMs.max();
    s.scene = world.scenes().ActiveName();
    s.mission = Mainmeu::ActiveSceneName.value_or("");
    if (GameManager* gm = world.FindFirst<GameManager>()) {
        s.score = gm->Score;
        s.kills = gm->Killed;
    }
    s.adsShown = adsShown;
    s.warnings = world.log().Count(engine::LogLevel::Warning);
    s.errors = world.log().Count(engine::LogLevel::Error);
    s.objects = SceneDump::CountObjects(world);
    StateHash hash;
    hash.AddWorld(world);
    for (int64_t v : {s.score, s.kills, s.totalKills, s.totalScore, s.gameOvers, s.adsShown})
        hash.Add(v);
    s.stateHash = hash.Hex();

    out_ << "summary: " << s.ToJson() << "\n";
    if (!contentFailed.empty()) {
        err_ << Prefix() << "content failed to load, so the run stopped at " << Stamp(s.gameSeconds)
             << "(run `kosmara check`): " << contentFailed << "\n";
        return 3;
    }
    if (!options_.summaryFile.empty() && !WriteFile(options_.summaryFile, s.ToJson() + "\n", "summary"))
        code = 1;
    if (!options_.dumpFile.empty()) dump(options_.dumpFile);
    if (!options_.recordFile.empty() && !WriteFile(options_.recordFile, recorded_.ToJson(), "record"))
        code = 1;
    if (std::string why; !sound.Finish(why)) {
        err_ << Prefix() << "could not write the sound to " << engine::TextFile::Printable(options_.audioFile)
             << ": " << why << "\n";
        code = 1;
    }
    if (const int signal = StopSignals::Received()) {
        err_ << Prefix() << "stopped by " << (signal == SIGINT ? "SIGINT" : "SIGTERM") << " after "
             << s.gameSeconds << " game seconds\n";
        return 128 + signal;
    }
    return code;
}

void Runner::PauseSound(bool paused) {
    if (sound_) sound_->SetPaused(paused);
}

bool Runner::WriteFile(const std::string& path, const std::string& text, const char* what) {
    std::string why;
    if (engine::AtomicFile::WriteWhole(path, text, why)) return true;
    err_ << Prefix() << "could not write the " << what << " to " << engine::TextFile::Printable(path) << ": "
         << why << "\n";
    return false;
}

}  // namespace kosmara::app
