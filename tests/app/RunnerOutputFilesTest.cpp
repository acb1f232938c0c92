// The runner's output files: written whole or not at all (a full disk keeps the earlier files and stops
// further writes of that kind), never a FIFO or device, and never a second name for another file of the
// run; each refusal comes before the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "tests/app/RunnerFixture.h"
#include "tests/support/FullDisk.h"

using kosmara::app::PlayOptions;

namespace {

namespace fs = std::filesystem;

int signalToSend = 0;  // for the hook, which may not capture in a test of two signals

class RunnerOutputFilesTest : public kosmara::testing::RunnerFixture {
protected:
    std::string Text(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    // Names in the scratch folder that a write left behind half done.
    std::vector<std::string> Temporaries() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename().string().find(".tmp-") != std::string::npos)
                out.push_back(e.path().filename().string());
        return out;
    }
};

// The disk fills (files may not grow past 4 KB; a Mission1 dump is far larger): the earlier dump stays
// as it was, the timed dumps stop after the first failure, the small summary is still written, exit 1.
TEST_F(RunnerOutputFilesTest, AFullDiskKeepsTheEarlierDumpAndStopsFurtherDumps) {
    std::ofstream(At("dump.json")) << "earlier";
    PlayOptions o = MissionOptions("Mission1", 2);
    o.quiet = true;
    o.dumpFile = At("dump.json");
    o.dumpEvery = 0.5;
    o.summaryFile = At("summary.json");
    const int code = kosmara::testing::WithFileSizeLimit(4096, [&] {
        Result r = Play(o);
        std::ofstream(At("err.txt")) << r.err;
        return r.code;
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Text(At("dump.json")), "earlier");
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_NE(e.path().filename().string().rfind("dump-", 0), 0u) << e.path();
    EXPECT_TRUE(Temporaries().empty());
    EXPECT_TRUE(Json::parse(Text(At("summary.json")), nullptr, false).is_object());
    const std::string err = Text(At("err.txt"));
    EXPECT_EQ(err, "kosmara play: could not write the scene dump to " + At("dump-0000.500.json") +
                       ": File too large\nkosmara play: no further scene dumps are written in this run\n");
}

TEST_F(RunnerOutputFilesTest, TwoNamesForOneFileAreRefusedBeforeTheRun) {
    fs::create_directories(dir_ / "sub");
    const std::string input = Write("input.json", "[]");
    const std::string settings = Write("settings.json", "{}");
    const std::string earlier = Write("earlier.json", "{}");
    fs::create_symlink("earlier.json", dir_ / "link.json");
    fs::create_hard_link(earlier, dir_ / "hard.json");
    struct Case {
        const char* name;
        std::string PlayOptions::*a;
        std::string pathA;
        std::string PlayOptions::*b;
        std::string pathB;
        std::string message;
    };
    const std::string s = At("s.json");
    const Case cases[] = {
        {"same name", &PlayOptions::summaryFile, s, &PlayOptions::recordFile, s,
         "--summary " + s + " and --record " + s + " are the same file"},
        {"relative path", &PlayOptions::summaryFile, s, &PlayOptions::dumpFile, At("sub/../s.json"),
         "--summary " + s + " and --dump " + At("sub/../s.json") + " are the same file"},
        {"symbolic link", &PlayOptions::recordFile, earlier, &PlayOptions::dumpFile, At("link.json"),
         "--record " + earlier + " and --dump " + At("link.json") + " are the same file"},
        {"hard link", &PlayOptions::summaryFile, At("hard.json"), &PlayOptions::recordFile, earlier,
         "--summary " + At("hard.json") + " and --record " + earlier + " are the same file"},
        {"output and input", &PlayOptions::recordFile, input, &PlayOptions::inputFile, input,
         "--record " + input + " and --input " + input + " are the same file"},
        {"output and settings", &PlayOptions::summaryFile, settings, &PlayOptions::settingsFile, settings,
         "--summary " + settings + " and the settings store " + settings + " are the same file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayOptions o = MissionOptions("Mission1", 1);
        o.*c.a = c.pathA;
        o.*c.b = c.pathB;
        Result r = Play(o);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.err, "kosmara play: " + c.message + "\n");
        EXPECT_EQ(r.summary.frames, 0);
    }
    EXPECT_EQ(Text(earlier), "{}");
    EXPECT_EQ(Text(input), "[]");
    EXPECT_EQ(Text(settings), "{}");
    EXPECT_FALSE(fs::exists(s));

    // Two inputs may be one file; a timed dump's name is an output too.
    PlayOptions both = MissionOptions("Mission1", 1);
    both.inputFile = input;
    both.settingsFile = input;
    EXPECT_NE(Play(both).code, 2);
    PlayOptions timed = MissionOptions("Mission1", 1);
    timed.dumpFile = At("dump.json");
    timed.dumpEvery = 1;
    timed.summaryFile = At("dump-0001.000.json");
    Result r = Play(timed);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "kosmara play: --summary " + At("dump-0001.000.json") +
                         " has the name of a timed dump of --dump " + At("dump.json") + "\n");
}

TEST_F(RunnerOutputFilesTest, AnOutputOverAContentFileIsRefused) {
    const fs::path content = dir_ / "content";
    fs::copy(ContentDir(), content, fs::copy_options::recursive);
    const std::string build = (content / "build.json").string();
    const std::string before = Text(build);
    PlayOptions o = MissionOptions("Mission1", 1);
    o.contentDir = content.string();
    o.dumpFile = (content / "scenes/../build.json").string();
    Result r = Play(o);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err, "kosmara play: --dump " + o.dumpFile + " is a file of the content folder " +
                         fs::weakly_canonical(content).string() + "\n");
    EXPECT_EQ(Text(build), before);
    // A new file beside the content replaces nothing.
    o.dumpFile = (content / "new-dump.json").string();
    EXPECT_EQ(Play(o).code, 0);
}

// A FIFO at an output name would block the end of the run; a device would take the data elsewhere.
TEST_F(RunnerOutputFilesTest, OutputsThatAreNotRegularFilesAreRefusedBeforeTheRun) {
    ASSERT_EQ(::mkfifo(At("fifo").c_str(), 0600), 0);
    fs::create_symlink("fifo", dir_ / "fifo-link");
    const std::pair<std::string, const char*> paths[] = {
        {At("fifo"), "it is a FIFO, not a regular file"},
        {At("fifo-link"), "it is a FIFO, not a regular file"},
        {"/dev/null", "it is a device, not a regular file"},
    };
    for (const auto& [path, why] : paths)
        for (std::string PlayOptions::*field :
             {&PlayOptions::summaryFile, &PlayOptions::recordFile, &PlayOptions::dumpFile}) {
            SCOPED_TRACE(path);
            PlayOptions o = MissionOptions("Mission1", 1);
            o.*field = path;
            Result r = Play(o);
            EXPECT_EQ(r.code, 2);
            EXPECT_NE(r.err.find(path + ": " + why + "\n"), std::string::npos) << r.err;
            EXPECT_EQ(r.summary.frames, 0);
        }
    EXPECT_TRUE(fs::is_fifo(At("fifo")));
}

}  // namespace

namespace {

// A stop request finishes the frame, writes what is due and exits with 128 + the signal's number; the
// record replaces the earlier one whole.
TEST_F(RunnerOutputFilesTest, ASignalEndsTheRunWithItsOutputsWritten) {
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        std::ofstream(At("record.json")) << "[]";
        PlayOptions o = MissionOptions("Mission1", 60);
        o.quiet = true;
        o.recordFile = At("record.json");
        o.summaryFile = At("summary.json");
        o.dumpFile = At("dump.json");
        std::ostringstream out, err;
        kosmara::app::Runner runner(o, out, err);
        kosmara::app::RunnerHooks hooks;
        hooks.afterFrame = [](engine::World&, int64_t i) {
            if (i == 90) std::raise(signalToSend);
        };
        signalToSend = signal;
        runner.SetHooks(std::move(hooks));
        EXPECT_EQ(runner.Run(), 128 + signal);
        EXPECT_EQ(runner.summary().frames, 91);
        EXPECT_NE(err.str().find(std::string("stopped by ") + (signal == SIGINT ? "SIGINT" : "SIGTERM") +
                                 " after 1.5"),
                  std::string::npos)
            << err.str();
        const Json record = Json::parse(Text(At("record.json")), nullptr, false);
        ASSERT_TRUE(record.is_array());
        ASSERT_FALSE(record.empty());
        EXPECT_EQ(record[0]["click"], "Mission1");
        EXPECT_EQ(Json::parse(Text(At("summary.json")), nullptr, false)["frames"], 91);
        EXPECT_EQ(Json::parse(Text(At("dump.json")), nullptr, false)["frame"], 91);
        // The handlers are given back: the next signal would end the test as usual.
        struct sigaction now {};
        sigaction(signal, nullptr, &now);
        EXPECT_EQ(now.sa_handler, SIG_DFL);
    }
}

// The same from outside: `timeout` sends SIGTERM to a long run of the real executable.
TEST_F(RunnerOutputFilesTest, ASignalledRunnerProcessExitsWithTheSignalStatus) {
    // `timeout` sends TERM to the process and again to its group; a plain kill sends it twice here
    // on purpose. Either way the run finishes its frame and writes its record. The signal comes once
    // the bot flies (it starts at 5 s; the dump of 6 s is there), however slow the build or machine.
    const std::string run = std::string(KOSMARA_BINARY) +
                            " play --mission Mission1 --seconds 100000 --quiet --settings " +
                            At("settings.json") + " --record " + At("record.json") + " --dump " +
                            At("dump.json") + " --dump-every 6 >/dev/null 2>" + At("err.txt");
    const std::string flying = "i=0; while [ ! -e " + At("dump-0006.000.json") +
                               " ] && [ $i -lt 1200 ]; do sleep 0.05; i=$((i+1)); done; ";
    const std::string cases[] = {
        "timeout --preserve-status -s TERM 600 " + run + " & t=$!; " + flying + "kill -TERM $t; wait $t",
        run + " & p=$!; " + flying + "kill -TERM $p; kill -TERM $p; wait $p",
    };
    for (const std::string& cmd : cases) {
        std::filesystem::remove(At("dump-0006.000.json"));
        std::ofstream(At("record.json")) << "[]";
        const int status = std::system(("sh -c '" + cmd + "'").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << cmd;
        EXPECT_EQ(WEXITSTATUS(status), 128 + SIGTERM) << cmd << "\n" << Text(At("err.txt"));
        const Json record = Json::parse(Text(At("record.json")), nullptr, false);
        ASSERT_TRUE(record.is_array()) << cmd;
        EXPECT_GT(record.size(), 1u) << cmd;
    }
}

}  // namespace
