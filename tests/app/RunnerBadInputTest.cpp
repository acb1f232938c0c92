// The runner with options, files and content a person or a script may get wrong: refused before the run
// with exit code 2, stopped with 3 when content breaks, 1 when the results cannot be written, and
// bounded memory however long it runs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include <sys/wait.h>

#include "app/FrameStats.h"
#include "app/Runner.h"
#include "tests/app/RunnerFixture.h"

using kosmara::app::PlayOptions;

namespace {

namespace fs = std::filesystem;

class RunnerBadInputTest : public kosmara::testing::RunnerFixture {
protected:
    PlayOptions Options(const std::string& mission, double seconds) {
        return MissionOptions(mission, seconds);
    }
};

TEST_F(RunnerBadInputTest, OptionsOutOfRangeAreRefusedBeforeTheRun) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double seconds;
        int fps;
        double hudEvery;
        const char* message;
    };
    const Case cases[] = {
        {inf, 60, 5, "--seconds must be from 0 to 1000000 game seconds, not inf"},
        {1e308, 60, 5, "--seconds must be from 0 to 1000000 game seconds, not 1e+308"},
        {std::nan(""), 60, 5, "--seconds must be from 0"},
        {-1, 60, 5, "--seconds must be from 0"},
        {10, 0, 5, "--fps must be from 3 to 1000 (a frame's step is at most 1/3 s), not 0"},
        // Below 3 frames a second the engine's step cap would play less game time than asked.
        {10, 1, 5, "--fps must be from 3 to 1000"},
        {10, 2, 5, "--fps must be from 3 to 1000"},
        {10, 1001, 5, "--fps must be from 3 to 1000"},
        {10, 2147483647, 5, "not 2147483647"},
        {10, 60, inf, "--hud-every must be a number of game seconds (0: none), not inf"},
        {10, 60, -1, "--hud-every must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        PlayOptions o = Options("Mission1", c.seconds);
        o.fps = c.fps;
        o.hudEvery = c.hudEvery;
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, std::string("kosmara play: ") + r.err.substr(14));  // one line
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(r.summary.frames, 0);
    }
}

// Names from the command line are printed escaped and shortened, so a message stays one line.
TEST_F(RunnerBadInputTest, RefusedNamesAreEscapedAndShortened) {
    const std::string name = "Mission\n\x1b[2J" + std::string(300, 'x');
    for (const bool scene : {false, true}) {
        PlayOptions o = Options(scene ? "" : name, 1);
        if (scene) o.scene = name;
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(std::string(scene ? "no scene" : "no mission") + " \"Mission\\x0A\\x1B[2Jxxx"),
                  std::string::npos)
            << r.err;
        EXPECT_LT(r.err.size(), 400u) << r.err;
    }
}

// A dump period too small to add to the game time still gives one dump per frame, and the run ends.
TEST_F(RunnerBadInputTest, ATinyDumpPeriodDumpsOncePerFrame) {
    PlayOptions o = Options("Mission1", 0.25);
    o.dumpFile = (dir_ / "dump.json").string();
    o.dumpEvery = 1e-300;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    size_t dumps = 0;
    for (const auto& e : fs::directory_iterator(dir_))
        dumps += e.path().filename().string().rfind("dump", 0) == 0 ? 1 : 0;
    EXPECT_EQ(dumps, 15u + 1u);  // one per frame, and the final one
}

TEST_F(RunnerBadInputTest, TheSlowestRatePlaysTheWholeRequestedTime) {
    PlayOptions o = Options("Mission1", 4);
    o.fps = 3;
    Result r = Play(o);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.summary.frames, 12);
    EXPECT_NEAR(r.summary.gameSeconds, 4.0, 1e-6);
}

TEST_F(RunnerBadInputTest, OutputsThatCannotBeWrittenFailTheRun) {
    {
        // A missing folder is found before the run, not after it.
        PlayOptions o = Options("Mission1", 1);
        o.summaryFile = (dir_ / "no/such/folder/summary.json").string();
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("--summary " + o.summaryFile + ": the folder " +
                             (dir_ / "no/such/folder").string() + " does not exist"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.summary.frames, 0);
        PlayOptions folder = Options("Mission1", 1);
        folder.recordFile = dir_.string();
        EXPECT_EQ(Play(folder).code, 2);
    }
    // A device is not a file to replace: refused before the run too (a full disk: RunnerOutputFilesTest).
    if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    for (const bool summary : {true, false}) {
        PlayOptions o = Options("Mission1", 1);
        (summary ? o.summaryFile : o.recordFile) = "/dev/full";
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, std::string("kosmara play: ") + (summary ? "--summary" : "--record") +
                             " /dev/full: it is a device, not a regular file\n");
        EXPECT_EQ(r.summary.frames, 0);
    }
}

// Content that breaks during the run (here the mission's template) stops it with the first error, even
// with --quiet.
TEST_F(RunnerBadInputTest, ContentThatFailsToLoadDuringTheRunExitsWithThree) {
    const fs::path content = dir_ / "content";
    fs::copy(ContentDir(), content, fs::copy_options::recursive);
    std::ofstream(content / "resources/Prefab/Scenes/Mission1.json") << "{\"broken\": ";
    PlayOptions o = Options("Mission1", 10);
    o.contentDir = content.string();
    o.quiet = true;
    Result r = Play(o);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("kosmara play: content failed to load, so the run stopped at [   0.0"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("resources/Prefab/Scenes/Mission1.json:1:12: invalid JSON"), std::string::npos)
        << r.err;
    EXPECT_LT(r.summary.frames, 10);
    EXPECT_EQ(r.out.rfind("summary: ", 0), 0u) << r.out;  // --quiet: only the summary on the output

    // A content folder that is not one is a bad option.
    PlayOptions none = Options("Mission1", 1);
    none.contentDir = "/dev/zero";
    Result missing = Play(none);
    EXPECT_EQ(missing.code, 2);
    EXPECT_EQ(missing.err, "kosmara play: no content folder at /dev/zero\n");

    // The same for the main menu itself.
    std::ofstream(content / "scenes/MainMenu.json") << "[";
    r = Play(o);
    EXPECT_EQ(r.code, 3);
    EXPECT_NE(r.err.find("did not load (run `kosmara check`): scenes/MainMenu.json:1:2: invalid JSON"),
              std::string::npos)
        << r.err;
}

// A misspelt name is refused before the run, with the event's place in the file (not its place in time).
TEST_F(RunnerBadInputTest, NamesTheContentDoesNotKnowAreRefusedBeforeTheRun) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"at": 1, "key": "Escpae"})", "event 1: no key named \"Escpae\" (names like"},
        {R"({"at": 1, "hold": "Fier1", "for": 1})",
         "event 1: nothing named \"Fier1\" to hold (not a key, input button or on-screen button of the "
         "content)"},
        {R"({"at": 1, "release": "Fier1"})", "event 1: nothing named \"Fier1\" to release"},
        {R"({"at": 1, "axis": "Verticle", "value": 1})",
         "event 1: no axis named \"Verticle\" (not a joystick or input axis)"},
        {R"({"at": 1, "damage": 5, "tag": "Palyer"})",
         "event 1: no object of the content has the tag \"Palyer\""},
        {R"({"at": 1, "click": "Canvas/Restrat"})",
         "event 1: no UI or on-screen button named \"Canvas/Restrat\" in the content"},
    };
    for (const auto& [event, message] : cases) {
        SCOPED_TRACE(event);
        const fs::path input = dir_ / "input.json";
        // Known names of every kind first, later in the file but earlier in time.
        std::ofstream(input) << "[{\"at\": 3, \"hold\": \"Fire1\", \"for\": 1}, " << event
                             << ", {\"at\": 0.5, \"axis\": \"Manevra\", \"value\": 1}, "
                             << "{\"at\": 0.5, \"damage\": 1, \"tag\": \"Player\"}, "
                             << "{\"at\": 0.5, \"click\": \"Restart\"}, {\"at\": 0.5, \"key\": \"g\"}]";
        PlayOptions o = Options("Mission1", 5);
        o.inputFile = input.string();
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err.rfind("kosmara play: " + input.string() + ": " + message, 0), 0u) << r.err;
        EXPECT_EQ(r.summary.frames, 0);
    }
}

TEST_F(RunnerBadInputTest, OnlyARunThatWritesItsRecordKeepsOne) {
    PlayOptions o = Options("Mission1", 20);
    Result plain = Play(o);
    ASSERT_EQ(plain.code, 0) << plain.err;
    EXPECT_EQ(plain.recorded, 0u);
    o.recordFile = (dir_ / "record.json").string();
    Result recorded = Play(o);
    ASSERT_EQ(recorded.code, 0) << recorded.err;
    EXPECT_GT(recorded.recorded, 10u);  // the mission click and the bot's steering
    EXPECT_EQ(plain.summary.stateHash, recorded.summary.stateHash);
}

// Options the command-line parser itself refuses exit with 2 too, as every bad option does.
TEST_F(RunnerBadInputTest, MalformedOptionsExitWithTwo) {
    const std::pair<const char*, int> cases[] = {
        {"play --fps abc", 2},
        {"play --fps 1e308", 2},
        {"play --seconds 1e999", 2},
        {"play --seconds inf", 2},
        {"play --pilot x", 2},
        {"play --no-such-option", 2},
        {"play --fps 1", 2},
        {"play --help", 0},
        // Seeds outside 0 to 2^64 - 1 once ran as some other seed.
        {"play --seed -1", 2},
        {"play --seed 18446744073709551616", 2},
        {"play --seed 99999999999999999999999", 2},
        {"play --seed 0x10", 2},
        {"play --seed ''", 2},
        {"play --seed 18446744073709551615 --seconds 0", 0},
        // "Never" is 0 only; these once meant it too. Refused before any window opens.
        {"view --close-after nan", 2},
        {"view --close-after -1", 2},
        {"view --close-after inf", 2},
        {"view --screenshot-after nan", 2},
        {"view --screenshot-after -0.5", 2},
    };
    for (const auto& [args, expected] : cases) {
        const std::string command = std::string(KOSMARA_BINARY) + " " + args + " --quiet --settings " +
                                    (dir_ / "settings.json").string() + " 2>&1";
        FILE* p = ::popen(command.c_str(), "r");
        ASSERT_NE(p, nullptr);
        std::string output;
        char buf[4096];
        while (size_t n = std::fread(buf, 1, sizeof buf, p))
            output.append(buf, n);
        const int status = ::pclose(p);
        EXPECT_TRUE(WIFEXITED(status)) << args;
        EXPECT_EQ(WEXITSTATUS(status), expected) << args << "\n" << output;
    }
}

TEST(FrameStatsTest, PercentilesFromFixedMemoryAreWithinOnePercent) {
    kosmara::app::FrameStats stats;
    EXPECT_EQ(stats.Percentile(0.5), 0);
    EXPECT_EQ(stats.max(), 0);
    // 1..1000 ms in a scrambled order, plus a few zero-length frames.
    for (int i = 0; i < 1000; ++i)
        stats.Add(static_cast<double>((i * 7919) % 1000 + 1));
    for (int i = 0; i < 3; ++i)
        stats.Add(0);
    EXPECT_EQ(stats.count(), 1003);
    EXPECT_NEAR(stats.Percentile(0.5), 499, 499 * 0.01);
    EXPECT_NEAR(stats.Percentile(0.99), 990, 990 * 0.01);
    EXPECT_NEAR(stats.Percentile(0.001), 0, 1e-3);
    EXPECT_EQ(stats.max(), 1000);
    EXPECT_LE(stats.Percentile(1), 1000);

    kosmara::app::FrameStats one;
    one.Add(16.5);
    EXPECT_EQ(one.Percentile(0.5), 16.5);  // never outside what was seen
    EXPECT_EQ(one.Percentile(0.99), 16.5);
}

}  // namespace
