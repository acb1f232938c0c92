// The runner end to end through the real content: determinism, record and replay, the advert pacing
// over forced game overs, Escape, bad options and files, and the bot winning kills.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "tests/app/RunnerFixture.h"

using kosmara::app::PlayOptions;

namespace {

// Each test fills a PlayOptions, hands it to the fixture's Play and reads the exit code, summary
// and captured text from the Result. Equal runs are compared by stateHash and ToJson(false), while
// scripted ones are judged by their counters or by lines found in the output. Scripts and
// recordings pass through files in the scratch folder, so a file has to exist before the Play that
// reads it. Where a run should succeed, code 0 is asserted first, as the later checks mean little
// for a run that was refused.
class RunnerTest : public kosmara::testing::RunnerFixture {
protected:
    PlayOptions Options(const std::string& mission, double seconds) {
        return MissionOptions(mission, seconds);
    }
};

TEST_F(RunnerTest, SameSeedSameRunDifferentSeedDifferentRun) {
    Result a = Play(Options("Mission1", 20));
    // Options gives each run a settings file of its own, so this run cannot start from anything
    // the first one saved.
    Result b = Play(Options("Mission1", 20));
    PlayOptions other = Options("Mission1", 20);
    // Apart from its settings path, this run differs from the first two only in its seed.
    other.seed = 2;
    Result c = Play(other);
    ASSERT_EQ(a.code, 0) << a.err;
    EXPECT_EQ(a.summary.ToJson(false), b.summary.ToJson(false));
    EXPECT_EQ(a.summary.stateHash, b.summary.stateHash);
    EXPECT_NE(a.summary.stateHash, c.summary.stateHash);
    EXPECT_EQ(a.summary.frames, 1200);
    EXPECT_EQ(a.summary.scene, "GameScene");
    EXPECT_EQ(a.summary.mission, "Mission1");
}

// The whole game pinned: ten seconds of Mission1 with the bot, seed 1, at 60 frames a second end in
// this state. A change of behaviour on purpose (content, flight, AI, physics) changes it: run
// `kosmara play --mission Mission1 --seconds 10 --quiet`, put the new stateHash here and say why in
// the commit. Any other change must leave it alone.
TEST_F(RunnerTest, AShortSeededMission1RunEndsInItsPinnedState) {
    Result r = Play(Options("Mission1", 10));
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.frames, 600);
    EXPECT_EQ(r.summary.stateHash, "35f18203c7cdff1b") << r.summary.ToJson(false);
}

// A headless run skips the GUI's drawing on the frames nothing reads (all of them with --quiet). A run
// drawing every frame, as a front end's does, ends in the same state and prints the same HUD lines.
TEST_F(RunnerTest, SkippingTheUnreadGuiDrawingPlaysAsDrawingEveryFrame) {
    auto hudLines = [](const std::string& out) {
        std::istringstream in(out);
        std::string lines;
        for (std::string line; std::getline(in, line);)
            if (line.find("] hud: ") != std::string::npos) lines += line + "\n";
        return lines;
    };
    for (const char* mission : {"Mission1", "Carrier"}) {
        PlayOptions o = Options(mission, 12);
        o.hudEvery = 2.5;
        Result skipping = Play(o);
        std::ostringstream out, err;
        kosmara::app::Runner drawing(o, out, err);
        drawing.SetHooks({.afterFrame = [](engine::World&, int64_t) {}});
        ASSERT_EQ(drawing.Run(), 0) << err.str();
        o.quiet = true;
        Result quiet = Play(o);
        ASSERT_EQ(skipping.code, 0) << skipping.err;
        EXPECT_EQ(quiet.summary.stateHash, drawing.summary().stateHash) << mission;
        EXPECT_EQ(skipping.summary.stateHash, drawing.summary().stateHash) << mission;
        EXPECT_EQ(hudLines(skipping.out), hudLines(out.str())) << mission;
        EXPECT_NE(hudLines(skipping.out).find("[  10.00s] hud: Kills"), std::string::npos) << mission << "\n"
                                                                                           << skipping.out;
    }
}

// A front end stepping the run itself reads the GUI after each frame, so even a quiet run draws then.
TEST_F(RunnerTest, AFrontEndSteppingTheRunGetsEveryFrameDrawn) {
    PlayOptions o = Options("Mission1", 3);
    o.quiet = true;
    std::ostringstream out, err;
    kosmara::app::Runner r(o, out, err);
    ASSERT_EQ(r.Start(), 0) << err.str();
    int frames = 0, drawn = 0;
    while (r.Step()) {
        ++frames;
        drawn += !r.world()->gui().drawList().empty();
    }
    EXPECT_EQ(drawn, frames);
    EXPECT_EQ(r.Finish(), 0) << err.str();
}

TEST_F(RunnerTest, ARecordedRunReplaysExactly) {
    PlayOptions o = Options("Mission1", 20);
    o.recordFile = (dir_ / "record.json").string();
    Result first = Play(o);
    ASSERT_EQ(first.code, 0) << first.err;
    // No mission and no pilot: the click that starts Mission1 and all the flying have to come from
    // the record. The length must match the first run, or the end states could not be equal.
    PlayOptions replay = Options("", 20);
    replay.pilot = "none";
    replay.inputFile = o.recordFile;
    Result second = Play(replay);
    ASSERT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(first.summary.stateHash, second.summary.stateHash);
    EXPECT_EQ(first.summary.ToJson(false), second.summary.ToJson(false));
}

TEST_F(RunnerTest, SevenForcedGameOversShowOneAdvertWithThePacingLines) {
    std::string events = "[\n";
    for (int k = 0; k < 7; ++k) {
        double t = 1.0 + 6.0 * k;
        events += "{\"at\": " + std::to_string(t) + ", \"damage\": 100000, \"tag\": \"Player\"},\n";
        events +=
            "{\"at\": " + std::to_string(t + 3.0) + ", \"click\": \"Restart\"}" + (k < 6 ? ",\n" : "\n");
    }
    events += "]";
    PlayOptions o = Options("Mission1", 44);
    o.pilot = "none";
    o.inputFile = Write("gameovers.json", events);
    o.log = "info";
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.gameOvers, 7);
    EXPECT_EQ(r.summary.adsShown, 1);
    const std::string& log = r.out;
    size_t first = log.find("info: Show added first time");
    ASSERT_NE(first, std::string::npos) << log;
    size_t at = first;
    for (const char* line :
         {"info: 4\n", "info: 3\n", "info: 2\n", "info: 1\n", "info: 0\n", "info: Ad Showed"}) {
        size_t next = log.find(line, at);
        ASSERT_NE(next, std::string::npos) << "missing " << line << " after the first game over\n" << log;
        at = next;
    }
    EXPECT_NE(log.find("ads: interstitial shown"), std::string::npos);
}

TEST_F(RunnerTest, EscapeHidesTheHud) {
    PlayOptions o = Options("Mission1", 6);
    o.pilot = "none";
    // HUD lines come every 2 s, so the Escape at 3 s falls between the one at 2 s and the one at 4
    // s.
    o.hudEvery = 2;
    o.inputFile = Write("escape.json", R"([{"at": 3.0, "key": "Escape"}])");
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("[   2.00s] hud: Kills 0  Score 0  Armor"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("[   4.00s] hud: hidden in GameScene"), std::string::npos) << r.out;
}

TEST_F(RunnerTest, RefusesAnUnknownMissionAndMalformedInputBeforeRunning) {
    Result unknown = Play(Options("Mission99", 1));
    EXPECT_EQ(unknown.code, 2);
    EXPECT_NE(unknown.err.find("no mission \"Mission99\"; known missions: "), std::string::npos)
        << unknown.err;
    // "Mission99" does not contain "Mission1", so this match can only come from the list of known
    // missions.
    EXPECT_NE(unknown.err.find("Mission1"), std::string::npos);

    PlayOptions bad = Options("Mission1", 1);
    // Events are numbered from 0: the first is valid, so the message must name event 1, whose "at"
    // is a string.
    bad.inputFile =
        Write("bad.json", R"([{"at": 1.0, "click": "Restart"}, {"at": "soon", "key": "Escape"}])");
    Result malformed = Play(bad);
    EXPECT_EQ(malformed.code, 2);
    EXPECT_NE(malformed.err.find("bad.json: event 1: \"at\" must be a number"), std::string::npos)
        << malformed.err;
    EXPECT_EQ(malformed.summary.frames, 0);
}

TEST_F(RunnerTest, TheBotWinsKillsInMission1) {
    Result r = Play(Options("Mission1", 120));
    ASSERT_EQ(r.code, 0) << r.err;
    // Only lower bounds, so tuning may change the totals as long as the bot still gets a kill and
    // a score.
    EXPECT_GT(r.summary.totalKills, 0) << r.out;
    EXPECT_GT(r.summary.totalScore, 0);
    EXPECT_EQ(r.summary.errors, 0) << r.out;
}

}  // namespace
