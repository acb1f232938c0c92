// A run driven one frame at a time by its caller (Start, Step, Finish), as a browser's frame callback
// drives it, is the same run as Run's own loop; a run that cannot start or is ended early by its
// caller ends as the runner's exit codes say.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "app/Runner.h"
#include "engine/core/World.h"
#include "engine/gui/Gui.h"
#include "tests/app/RunnerFixture.h"

using kosmara::app::PlayOptions;
using kosmara::app::Runner;

namespace {

class RunnerStepTest : public kosmara::testing::RunnerFixture {};

TEST_F(RunnerStepTest, SteppingFrameByFrameIsTheSameRunAsRun) {
    PlayOptions o = MissionOptions("Mission1", 3);
    o.recordFile = (dir_ / "record.json").string();
    const Result whole = Play(o);
    ASSERT_EQ(whole.code, 0) << whole.err;

    std::ostringstream out, err;
    Runner r(o, out, err);
    EXPECT_EQ(r.world(), nullptr);
    ASSERT_EQ(r.Start(), 0) << err.str();
    ASSERT_NE(r.world(), nullptr);
    int64_t goOns = 0;
    while (r.Step())
        ++goOns;
    EXPECT_FALSE(r.Step()) << "a finished run plays no further frame";
    EXPECT_EQ(r.Finish(), 0) << err.str();
    EXPECT_EQ(r.world(), nullptr);

    EXPECT_EQ(r.summary().frames, 180);
    EXPECT_EQ(goOns, r.summary().frames - 1) << "the last frame's Step says stop";
    EXPECT_EQ(r.summary().ToJson(false), whole.summary.ToJson(false));
    EXPECT_EQ(r.recorded().events.size(), whole.recorded);
    EXPECT_EQ(out.str().substr(0, out.str().find("summary: ")),
              whole.out.substr(0, whole.out.find("summary: ")));
}

// A headless caller (the page's `play`) says it reads no frames: the GUI then draws only for the HUD
// lines, as in Run, and the run is the same.
TEST_F(RunnerStepTest, AHeadlessCallerSkipsTheUnreadDrawingAndPlaysTheSameRun) {
    PlayOptions o = MissionOptions("Mission1", 3);
    o.hudEvery = 1;
    const Result whole = Play(o);
    ASSERT_EQ(whole.code, 0) << whole.err;
    std::ostringstream out, err;
    Runner r(o, out, err);
    ASSERT_EQ(r.Start(false), 0) << err.str();
    int frames = 0, drawn = 0;
    while (r.Step()) {
        ++frames;
        drawn += !r.world()->gui().drawList().empty();
    }
    EXPECT_EQ(r.Finish(), 0) << err.str();
    EXPECT_GT(drawn, 0) << "the HUD lines' frames draw";
    EXPECT_LT(drawn, frames / 10) << "the other frames do not";
    EXPECT_EQ(r.summary().ToJson(false), whole.summary.ToJson(false));
    EXPECT_EQ(out.str().substr(0, out.str().find("summary: ")),
              whole.out.substr(0, whole.out.find("summary: ")));
}

TEST_F(RunnerStepTest, ACallerThatStopsEarlyGetsTheSummaryOfTheFramesPlayed) {
    PlayOptions o = SceneOptions("GameScene", 60);
    o.summaryFile = (dir_ / "summary.json").string();
    std::ostringstream out, err;
    Runner r(o, out, err);
    ASSERT_EQ(r.Start(), 0) << err.str();
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(r.Step());
    EXPECT_EQ(r.Finish(), 0) << err.str();
    EXPECT_EQ(r.summary().frames, 30);
    EXPECT_EQ(ReadJson("summary.json")["frames"], 30);
    EXPECT_FALSE(r.Step());
}

TEST_F(RunnerStepTest, ARunThatCannotStartKeepsItsExitCode) {
    struct Case {
        const char* what;
        PlayOptions options;
        int code;
    };
    PlayOptions slow = SceneOptions("GameScene", 1);
    slow.fps = 1;
    PlayOptions unknown = SceneOptions("NoSuchScene", 1);
    PlayOptions noContent = SceneOptions("GameScene", 1);
    noContent.contentDir = (dir_ / "missing").string();
    const Case cases[] = {
        {"a bad option", slow, 2}, {"an unknown scene", unknown, 2}, {"no content", noContent, 2}};
    for (const Case& c : cases) {
        std::ostringstream out, err;
        Runner r(c.options, out, err);
        EXPECT_EQ(r.Start(), c.code) << c.what;
        EXPECT_EQ(r.world(), nullptr) << c.what;
        EXPECT_FALSE(r.Step()) << c.what;
        EXPECT_EQ(r.Finish(), c.code) << c.what;
        EXPECT_EQ(out.str().find("summary: "), std::string::npos) << c.what;
        EXPECT_FALSE(err.str().empty()) << c.what;
    }
}

}  // namespace
