// FramePacer against a fake clock: real-time pacing, bounded catch-up with the slowed flag, and
// paused time taken out.
#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using kosmara::app::FramePacer;

// Runs frames as the view does for `wallSeconds` of a clock where each frame costs `runCost` and each
// drawn frame `drawCost` wall seconds; counts frames, drawn frames and whether the last draw was slowed.
struct Session {
    int frames = 0, drawn = 0;
    bool slowed = false;
    double clock = 0;
};
Session Play(FramePacer& p, double wallSeconds, double runCost, double drawCost, Session s = {}) {
    while (s.clock < wallSeconds) {
        s.clock += p.WaitBefore(s.clock);  // sleeping moves the fake clock
        s.clock += runCost;
        ++s.frames;
        if (p.DrawAfter(s.clock)) {
            ++s.drawn;
            s.slowed = p.slowed();
            s.clock += drawCost;
        }
    }
    return s;
}

TEST(FramePacerTest, GameTimeFollowsTheWallClockWhetherDrawingIsFastOrSlow) {
    struct Case {
        const char* name;
        double drawCost;
        int minFrames, maxFrames;  // over 10 wall seconds at 60 frames a second
        int maxDrawn;
        bool slowed;
    };
    for (const Case& c : {Case{"fast drawing: one frame per draw", 0.002, 599, 601, 601, false},
                          Case{"a 30 ms draw: two frames per draw", 0.030, 595, 602, 340, false},
                          Case{"a 500 ms draw: the bound holds, the game slows", 0.5, 60, 90, 20, true}}) {
        SCOPED_TRACE(c.name);
        FramePacer pacer(1.0 / 60, 4);
        const Session s = Play(pacer, 10, 0.0005, c.drawCost);
        EXPECT_GE(s.frames, c.minFrames);
        EXPECT_LE(s.frames, c.maxFrames);
        EXPECT_LE(s.drawn, c.maxDrawn);
        EXPECT_EQ(s.slowed, c.slowed);
    }
}

TEST(FramePacerTest, PausedWallTimeIsNotCaughtUpAfterwards) {
    FramePacer pacer(1.0 / 60);
    Session s = Play(pacer, 2, 0.0005, 0.002);
    const int before = s.frames;
    pacer.Pause(s.clock);
    s.clock += 30;  // half a minute in the pause menu
    pacer.Resume(s.clock);
    EXPECT_GT(pacer.WaitBefore(s.clock), -1e-9);
    s = Play(pacer, s.clock + 1, 0.0005, 0.002, s);
    EXPECT_NEAR(s.frames - before, 60, 2) << "one second of frames, not thirty-one";
    EXPECT_FALSE(s.slowed);
}

}  // namespace
