// Tests for Mathf: angle wrapping, interpolation, rounding, damping and noise.
#include "engine/math/Mathf.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace engine {
namespace {

// Drives the scalar helpers of Mathf through small tables of inputs and expected results, then
// through frame loops and sample grids where the result depends on many calls. Case3 is the row
// shared by the table tests: two arguments and the expected value, with the inputs streamed so
// that a failing row can be identified. The damping tests feed value and velocity from one call
// into the next, while the noise tests check ranges and known points.
struct Case3 {
    float a, b, expected;
};

TEST(MathfTest, DeltaAngleIsShortestSignedDifference) {
    // The result lies in (-180, 180]: 0 to 190 gives 190 - 360 = -170, while an exact half turn
    // stays +180. Whole turns drop out, so -720 to 30 is 750 - 720 = 30.
    const Case3 cases[] = {{0, 10, 10},    {10, 0, -10},   {350, 10, 20},    {10, 350, -20}, {0, 180, 180},
                           {0, 190, -170}, {-720, 30, 30}, {1080, -90, -90}, {0, 540, 180},  {45, 45, 0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.expected, 1e-4f) << c.a << " -> " << c.b;
    }
}

TEST(MathfTest, RepeatWrapsIntoHalfOpenRange) {
    // Negative input wraps upward: -10 with length 360 gives 350, where std::fmod would give -10.
    // An exact multiple such as 720 gives 0, not the length.
    const Case3 cases[] = {
        {370, 360, 10}, {-10, 360, 350}, {720, 360, 0}, {2.5f, 1, 0.5f}, {-0.25f, 1, 0.75f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::Repeat(c.a, c.b), c.expected, 1e-4f) << c.a;
}

TEST(MathfTest, PingPongBouncesBetweenZeroAndLength) {
    // The period is twice the length. With length 2, an input of 3 is on the way back and gives 4
    // - 3 = 1, and 5 has started again at 1.
    const Case3 cases[] = {{0, 2, 0}, {1, 2, 1}, {2, 2, 2}, {3, 2, 1}, {4, 2, 0}, {5, 2, 1}, {2.5f, 2, 1.5f}};
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::PingPong(c.a, c.b), c.expected, 1e-5f) << c.a;
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The step from 9 stops at 10 instead of reaching 12. A negative maxDelta moves away from the
    // target: 0 toward 10 by -2 gives -2.
    const Case cases[] = {{0, 10, 3, 3}, {9, 10, 3, 10}, {10, 0, 4, 6}, {0, 10, -2, -2}, {5, 5, 1, 5}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected) << c.current;
    }
}

TEST(MathfTest, AngleHelpersTakeTheShortWayRound) {
    // The signed difference from 350 to 10 is +20, so a step of 5 gives 355; the reverse trip goes
    // down from 10 to 5.
    EXPECT_NEAR(Mathf::MoveTowardsAngle(350, 10, 5), 355, 1e-4f);
    EXPECT_NEAR(Mathf::MoveTowardsAngle(10, 350, 5), 5, 1e-4f);
    // A step of 30 covers the whole 20 degrees, so the target comes back as given: 10, not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    // The result is not wrapped into 0 to 360: 350 + 20 * 0.5 = 360.
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(350, 10, 2.0f), 370, 1e-4f);  // t clamps to 1
}

TEST(MathfTest, LerpClampsButUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2), 10);
    EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 2), 20);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, -1), -10);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 15), 0.5f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 0), 0);
    // An empty range has no meaningful fraction; the answer is 0 instead of the NaN that 0 / 0
    // would give.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 5), 0);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.5f), 5);
    // The curve is 3t^2 - 2t^3: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, times 10.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 0.25f), 1.5625f);
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(0, 10, 3), 10);
}

TEST(MathfTest, ClampAcceptsFloatsIntsAndMixedArguments) {
    EXPECT_EQ(Mathf::Clamp(5, 0, 3), 3);
    EXPECT_EQ(Mathf::Clamp(-5, 0, 3), 0);
    EXPECT_FLOAT_EQ(Mathf::Clamp(1.5f, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(Mathf::Clamp(0.25f, 0.0f, 1.0f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::Clamp01(-0.5f), 0.0f);
    EXPECT_FLOAT_EQ(Mathf::Max(0.5f, 1), 1.0f);
    // Mixed arguments must be compared as floats; turning 0.5 into an int would give 0.
    EXPECT_FLOAT_EQ(Mathf::Min(0.5f, 1), 0.5f);
}

TEST(MathfTest, SignTreatsZeroAsPositive) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    // Negative zero compares equal to zero, so it counts as positive; reading the sign bit would
    // give -1.
    EXPECT_EQ(Mathf::Sign(-0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(3.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-2.0f), -1.0f);
}

TEST(MathfTest, RoundingSendsHalvesToEven) {
    // Here b holds the expected result and the third field is unused. A result of -0 for -0.5 also
    // passes, since it compares equal to 0.
    const Case3 cases[] = {{2.5f, 2, 0}, {3.5f, 4, 0}, {-2.5f, -2, 0},
                           {2.4f, 2, 0}, {2.6f, 3, 0}, {-0.5f, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(Mathf::Round(c.a), c.b) << c.a;
    EXPECT_EQ(Mathf::RoundToInt(2.6f), 3);
    // Floor goes toward negative infinity, where a plain cast to int would truncate -0.5 to 0.
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    EXPECT_EQ(Mathf::CeilToInt(-0.5f), 0);
    EXPECT_EQ(Mathf::CeilToInt(1.2f), 2);
}

TEST(MathfTest, ApproximatelyIsRelative) {
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // The tolerance grows with the operands: a gap of 0.5 is accepted at one million, while 0.001
    // is rejected near 1.
    EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-5f));
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
    float value = 0.0f;
    // SmoothDamp updates velocity through the reference, so the same variable must be passed on
    // every frame.
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    float previous = value;
    // 300 frames of 1/60 s make 5 seconds, more than 16 smooth times of 0.3, which leaves ample
    // time to settle.
    for (int i = 0; i < 300; ++i) {
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, dt);
        // The fatal assertions stop at the first bad frame, so the message names where the motion
        // went wrong.
        ASSERT_LE(value, 10.0f) << "overshot at frame " << i;
        ASSERT_GE(value, previous) << "moved backward at frame " << i;
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);
    EXPECT_NEAR(velocity, 0.0f, 1e-2f);
}

TEST(MathfTest, SmoothDampReachesMostOfTheWayInAboutSmoothTime) {
    // A critically damped spring with omega = 2 / smoothTime covers 1 - 3 e^-2 (about 59%) in smoothTime.
    float value = 0.0f;
    float velocity = 0.0f;
    // Sixty steps of 1/60 s add up to one second, equal to smoothTime, so the expected value is
    // about 1 - 3 * 0.1353 = 0.594.
    for (int i = 0; i < 60; ++i)
        value = Mathf::SmoothDamp(value, 1.0f, velocity, 1.0f, Mathf::Infinity, 1.0f / 60);
    EXPECT_NEAR(value, 1.0f - 3.0f * std::exp(-2.0f), 0.01f);
}

TEST(MathfTest, SmoothDampRespectsMaxSpeedAndZeroTime) {
    float value = 0.0f;
    float velocity = 0.0f;
    const float dt = 1.0f / 60.0f;
    for (int i = 0; i < 60; ++i) {
        const float before = value;
        value = Mathf::SmoothDamp(value, 100.0f, velocity, 0.5f, 2.0f, dt);
        // A speed cap of 2 units per second allows about 0.0333 per frame; the factor 1.01 leaves
        // room for rounding.
        EXPECT_LE(value - before, 2.0f * dt * 1.01f) << "frame " << i;
    }
    // The cap alone would also accept a value that never moves, so some progress is required.
    EXPECT_GT(value, 1.0f);
    float v2 = 3.0f;
    // With no elapsed time both the value and the velocity must come back unchanged.
    EXPECT_EQ(Mathf::SmoothDamp(4.0f, 10.0f, v2, 0.3f, Mathf::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(v2, 3.0f);
}

TEST(MathfTest, PerlinNoiseStaysInUnitRangeAndVaries) {
    // The bounds start at the opposite ends of the range, so samples can only pull them outward.
    float lo = 1.0f;
    float hi = 0.0f;
    for (int i = 0; i < 200; ++i) {
        for (int j = 0; j < 200; ++j) {
            // The grid spans x from -13 to about 14.3, so it covers negative and positive
            // coordinates and many positions within a cell.
            const float v = Mathf::PerlinNoise(i * 0.137f - 13.0f, j * 0.093f + 7.5f);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = Mathf::Min(lo, v);
            hi = Mathf::Max(hi, v);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    // At these sizes a float has few or no fraction bits left; the result must still stay in
    // range.
    for (float big : {1e6f, -3e7f, 123456.7f}) {
        const float v = Mathf::PerlinNoise(big, big * 0.5f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
    }
    // NaN input gives the midpoint. A NaN result would fail here, since NaN never equals anything.
    EXPECT_EQ(Mathf::PerlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
}

TEST(MathfTest, PerlinNoiseIsDeterministicSmoothAndCentredOnTheLattice) {
    for (float x : {0.3f, 12.75f, -4.2f}) {
        EXPECT_EQ(Mathf::PerlinNoise(x, 2.0f * x), Mathf::PerlinNoise(x, 2.0f * x));
        // A step of 0.001 may change the value by at most 0.005, which rules out jumps.
        EXPECT_NEAR(Mathf::PerlinNoise(x, 1.0f), Mathf::PerlinNoise(x + 1e-3f, 1.0f), 5e-3f);
    }
    // Gradient noise is zero at every lattice point, which maps to 0.5.
    EXPECT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    EXPECT_EQ(Mathf::PerlinNoise(0.0f, 0.0f), 0.5f);
    // Cell centres do not all read the same.
    int differing = 0;
    // Starts at 1 because cell 0 is the reference being compared against.
    for (int i = 1; i < 10; ++i) {
        if (Mathf::PerlinNoise(i + 0.5f, 0.5f) != Mathf::PerlinNoise(0.5f, 0.5f)) ++differing;
    }
    // Some cells may match the reference by chance, so only five of the nine need to differ.
    EXPECT_GE(differing, 5);
}

}  // namespace
}  // namespace engine
