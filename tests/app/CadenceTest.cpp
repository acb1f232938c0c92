// Periodic outputs (timed dumps, rendered frames) fall on the frame nearest their due time, whatever
// the frame rate: frame times summed from a float frame length fall a little short of round seconds.
#include "app/Cadence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/CaseName.h"

namespace {

using kosmara::app::Cadence;

struct RateCase {
    std::string name;
    int fps;
    double period;
    double first;
    std::vector<int> frames;  // the frames (1-based) that take an output in the first 3 seconds
};

class CadenceRateTest : public ::testing::TestWithParam<RateCase> {};

// Runs 3 s of frames of the float length 1/fps, summed in a double as the world's clock is.
TEST_P(CadenceRateTest, EachOutputFallsOnTheFrameNearestItsDueTime) {
    const RateCase& c = GetParam();
    const float dt = 1.0f / static_cast<float>(c.fps);
    Cadence cadence(c.period, c.first);
    double now = 0;
    std::vector<int> taken;
    for (int frame = 1; frame <= 3 * c.fps; ++frame) {
        now += dt;
        double due = -1;
        if (!cadence.Take(now, dt, due)) continue;
        taken.push_back(frame);
        EXPECT_LE(std::abs(now - due), dt * 0.5 + 1e-9)
            << "frame " << frame << " at " << now << " took " << due;
    }
    EXPECT_EQ(taken, c.frames);
}

INSTANTIATE_TEST_SUITE_P(
    Rates, CadenceRateTest,
    ::testing::Values(
        RateCase{"Every1sAt25fps", 25, 1, 1, {25, 50, 75}},
        RateCase{"Every1sAt30fps", 30, 1, 1, {30, 60, 90}},
        RateCase{"Every1sAt60fps", 60, 1, 1, {60, 120, 180}}, RateCase{"Every1sAt7fps", 7, 1, 1, {7, 14, 21}},
        RateCase{
            "EveryFifthAt25fps", 25, 0.2, 0.2, {5, 10, 15, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75}},
        RateCase{"EveryTenthFrom1sAt30fps", 30, 0.1, 1, {30, 33, 36, 39, 42, 45, 48, 51, 54, 57, 60,
                                                         63, 66, 69, 72, 75, 78, 81, 84, 87, 90}}),
    [](const auto& info) { return kosmara::testing::CaseName(info.param.name); });

TEST(CadenceTest, APeriodShorterThanAFrameTakesOneOutputPerFrame) {
    for (double period : {1e-300, 5e-324, 0.001}) {
        Cadence cadence(period, 0);
        double now = 0;
        int taken = 0;
        for (int frame = 0; frame < 10; ++frame) {
            now += 0.1f;
            double due = -1;
            taken += cadence.Take(now, 0.1f, due);
            EXPECT_LE(std::abs(due - now), 0.05 + 1e-9) << period;
        }
        EXPECT_EQ(taken, 10) << period;
    }
}

TEST(CadenceTest, APausedFrameTakesAnOutputOnlyAtItsTime) {
    Cadence cadence(1, 1);
    double due = -1;
    EXPECT_FALSE(cadence.Take(0.9999, 0, due)) << "no frame length: no half a frame of slack";
    EXPECT_TRUE(cadence.Take(1.0, 0, due));
    EXPECT_EQ(due, 1.0);
    EXPECT_FALSE(cadence.Take(1.0, 0, due)) << "once";
}

}  // namespace
