// Tests for Vector2: arithmetic, normalisation, angles and interpolation in the plane.
#include "engine/math/Vector2.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Checks plane vectors against small hand-worked results. Exact comparison is used where the
// floats come out exactly, and Near or a tolerance where a square root or an angle brings in
// rounding. Degenerate input gets its own checks: an index past y throws, and a vector with almost
// no length gives zero.
TEST(Vector2Test, ArithmeticAndIndexing) {
    const Vector2 a(1, 2);
    const Vector2 b(4, 5);
    EXPECT_EQ(a + b, Vector2(5, 7));
    EXPECT_EQ(b - a, Vector2(3, 3));
    EXPECT_EQ(a * b, Vector2(4, 10));
    EXPECT_EQ(b / a, Vector2(4, 2.5f));
    EXPECT_EQ(a * 3.0f, Vector2(3, 6));
    EXPECT_EQ(3.0f * a, Vector2(3, 6));
    EXPECT_EQ(-a, Vector2(-1, -2));
    EXPECT_EQ(a[1], 2.0f);
    EXPECT_THROW((void)a[2], std::out_of_range);
    EXPECT_EQ(Vector2::up(), Vector2(0, 1));
    EXPECT_EQ(Vector2::right(), Vector2(1, 0));
    EXPECT_EQ(Vector2::down(), Vector2(0, -1));
    EXPECT_EQ(Vector2::left(), Vector2(-1, 0));
    EXPECT_FLOAT_EQ(Vector2::Dot(a, b), 14.0f);
    EXPECT_FLOAT_EQ(Vector2::Distance(Vector2(1, 1), Vector2(4, 5)), 5.0f);
}

TEST(Vector2Test, NormalizedOfATinyVectorIsZero) {
    // The length is about 1.4e-6, too short to give a usable direction, so the result is zero and
    // not a unit vector.
    EXPECT_EQ(Vector2(1e-6f, 1e-6f).Normalized(), Vector2::zero());
    EXPECT_TRUE(Near(Vector2(3, 4).Normalized(), Vector2(0.6f, 0.8f)));
    EXPECT_FLOAT_EQ(Vector2(3, 4).Magnitude(), 5.0f);
}

TEST(Vector2Test, LerpClampsT) {
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), -1), Vector2(0, 0));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), 2), Vector2(4, 8));
    EXPECT_EQ(Vector2::Lerp(Vector2(0, 0), Vector2(4, 8), 0.25f), Vector2(1, 2));
    EXPECT_EQ(Vector2::LerpUnclamped(Vector2(0, 0), Vector2(4, 8), 2), Vector2(8, 16));
}

TEST(Vector2Test, AnglesAreDegreesCounterClockwisePositive) {
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    // Counter-clockwise this turn is 225 degrees; Angle reports the shorter way round, 360 - 225 =
    // 135.
    EXPECT_NEAR(Vector2::Angle(Vector2::right(), Vector2(-1, -1)), 135, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector2::SignedAngle(Vector2::right(), Vector2::down()), -90, 1e-4f);
    // A zero vector has no direction, so the answer is defined as exactly 0 instead of NaN.
    EXPECT_EQ(Vector2::Angle(Vector2::zero(), Vector2::up()), 0.0f);
}

TEST(Vector2Test, MoveTowardsClampMagnitudeAndReflect) {
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(0, 10), 4), Vector2(0, 4));
    // The target is 5 away and the step is 6, so the move stops on the target.
    EXPECT_EQ(Vector2::MoveTowards(Vector2(0, 0), Vector2(3, 4), 6), Vector2(3, 4));
    EXPECT_TRUE(Near(Vector2::ClampMagnitude(Vector2(3, 4), 1), Vector2(0.6f, 0.8f)));
    // The dot product with the normal is -1, and taking away twice that part gives (1, -1) + (0,
    // 2) = (1, 1).
    EXPECT_EQ(Vector2::Reflect(Vector2(1, -1), Vector2::up()), Vector2(1, 1));
    EXPECT_EQ(Vector2::Perpendicular(Vector2::right()), Vector2::up());
}

}  // namespace
}  // namespace engine
