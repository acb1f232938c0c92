// The desktop's frame loop: it plays turns until one says Done, sleeps the waits a turn asks for,
// finishes once at the end and returns the finish's exit code.
#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

namespace {

using kosmara::app::FrameLoop;

TEST(FrameLoopTest, PlaysTurnsUntilDoneSleepsTheirWaitsAndReturnsTheFinishCode) {
    using Turn = FrameLoop::Turn;
    // What each turn says and the wait it asks for.
    const std::vector<std::pair<Turn, double>> script = {
        {Turn::Again, 0}, {Turn::Yield, 0}, {Turn::Yield, 0.02}, {Turn::Again, 0}, {Turn::Done, 0}};
    size_t turns = 0;
    int finishes = 0;
    size_t turnsAtFinish = 0;
    const auto start = std::chrono::steady_clock::now();
    const int code = FrameLoop::Run(
        FrameLoop::Pace::Display,
        [&](double& wait) {
            EXPECT_EQ(wait, 0) << "each turn starts without a wait";
            EXPECT_EQ(finishes, 0) << "no turn after the finish";
            const auto& [turn, asked] = script.at(turns++);
            wait = asked;
            return turn;
        },
        [&] {
            ++finishes;
            turnsAtFinish = turns;
            return 7;
        });
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(code, 7);
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(turnsAtFinish, script.size()) << "the finish comes right after the Done";
    EXPECT_GE(took, 0.02) << "the asked wait was slept";
    EXPECT_EQ(FrameLoop::kEarlySeconds, 0) << "the desktop runs a frame only when it is due";
}

}  // namespace
