// Tests for Vector3: handedness, normalisation, interpolation and the projection helpers.
#include "engine/math/Vector3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Fixes the conventions that other code relies on in 3D: x right, y up and z forward, with right x
// up = forward. The later tests build on those axes, as the signs of the signed angles and the
// slerp directions depend on them. Degenerate input, such as zero vectors, opposite directions and
// a target already reached, is checked next to the ordinary cases. The smoothing test differs from
// the rest in that it carries state from one call to the next.
TEST(Vector3Test, CrossFollowsTheLeftHandedAxes) {
    struct Case {
        Vector3 a, b, expected;
    };
    // The first three rows are the cyclic order of the axes. The fourth swaps the operands of the
    // first and so flips the sign, and the last shows that lengths multiply: 2 * 3 = 6.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), Vector3::forward()},
        {Vector3::up(), Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::right(), Vector3::up()},
        {Vector3::up(), Vector3::right(), Vector3::back()},
        {Vector3(2, 0, 0), Vector3(0, 3, 0), Vector3(0, 0, 6)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Vector3::Cross(c.a, c.b), c.expected) << c.a << " x " << c.b;
    EXPECT_EQ(Vector3::Dot(Vector3(1, 2, 3), Vector3(4, -5, 6)), 12.0f);
}

TEST(Vector3Test, NamedDirections) {
    EXPECT_EQ(Vector3::forward(), Vector3(0, 0, 1));
    EXPECT_EQ(Vector3::back(), Vector3(0, 0, -1));
    EXPECT_EQ(Vector3::up(), Vector3(0, 1, 0));
    EXPECT_EQ(Vector3::down(), Vector3(0, -1, 0));
    EXPECT_EQ(Vector3::right(), Vector3(1, 0, 0));
    EXPECT_EQ(Vector3::left(), Vector3(-1, 0, 0));
    EXPECT_EQ(Vector3::one(), Vector3(1, 1, 1));
    EXPECT_EQ(Vector3(), Vector3::zero());
}

TEST(Vector3Test, NormalizedOfATinyVectorIsZero) {
    struct Case {
        Vector3 v, expected;
    };
    // The cut-off for a usable length lies between 9e-6, which gives zero, and 2e-5, which still
    // gives a full unit vector.
    const Case cases[] = {
        {Vector3(0, 0, 0), Vector3::zero()},        {Vector3(1e-6f, 0, 0), Vector3::zero()},
        {Vector3(9e-6f, 0, 0), Vector3::zero()},    {Vector3(0, 2e-5f, 0), Vector3(0, 1, 0)},
        {Vector3(3, 4, 0), Vector3(0.6f, 0.8f, 0)}, {Vector3(0, 0, -7), Vector3(0, 0, -1)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(c.v.Normalized(), c.expected)) << c.v;
        // Normalize changes its object, so it runs on a copy; the result must equal Normalized
        // exactly, with no tolerance.
        Vector3 v = c.v;
        v.Normalize();
        EXPECT_EQ(v, c.v.Normalized());
    }
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).Magnitude(), 7.0f);
    EXPECT_FLOAT_EQ(Vector3(2, 3, 6).SqrMagnitude(), 49.0f);
}

TEST(Vector3Test, ArithmeticIsComponentWise) {
    const Vector3 a(1, 2, 3);
    const Vector3 b(4, 5, 6);
    EXPECT_EQ(a + b, Vector3(5, 7, 9));
    EXPECT_EQ(b - a, Vector3(3, 3, 3));
    EXPECT_EQ(a * b, Vector3(4, 10, 18));
    EXPECT_EQ(b / a, Vector3(4, 2.5f, 2));
    EXPECT_EQ(a * 2.0f, Vector3(2, 4, 6));
    EXPECT_EQ(2.0f * a, Vector3(2, 4, 6));
    EXPECT_EQ(a / 2.0f, Vector3(0.5f, 1, 1.5f));
    EXPECT_EQ(-a, Vector3(-1, -2, -3));
    // The steps run (5, 7, 9), (4, 6, 8), (8, 12, 16) and then (2, 3, 4), all exact in float.
    Vector3 c = a;
    c += b;
    c -= Vector3(1, 1, 1);
    c *= 2.0f;
    c /= 4.0f;
    EXPECT_EQ(c, Vector3(2, 3, 4));
    EXPECT_NE(a, b);
    // A difference of 0.0001 in one component already makes two vectors unequal, so tests that
    // expect rounding use Near.
    EXPECT_NE(Vector3(1, 2, 3), Vector3(1, 2, 3.0001f));
    EXPECT_EQ(a[0], 1.0f);
    EXPECT_EQ(a[2], 3.0f);
    // The index returns a reference to the component itself, so writing through it changes y.
    c[1] = 9.0f;
    EXPECT_EQ(c.y, 9.0f);
    EXPECT_THROW((void)a[3], std::out_of_range);
    EXPECT_EQ(Vector3::Scale(a, b), Vector3(4, 10, 18));
    EXPECT_EQ(Vector3::Min(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(1, 0, -2));
    EXPECT_EQ(Vector3::Max(Vector3(1, 5, -2), Vector3(3, 0, -1)), Vector3(3, 5, -1));
    // The differences are 2, 3 and 6, and 4 + 9 + 36 = 49, whose root is 7.
    EXPECT_FLOAT_EQ(Vector3::Distance(Vector3(1, 1, 1), Vector3(3, 4, 7)), 7.0f);
}

TEST(Vector3Test, ConvertsToAndFromVector2) {
    // Widening fills z with 0, and narrowing drops z.
    EXPECT_EQ(Vector3(Vector2(1, 2)), Vector3(1, 2, 0));
    EXPECT_EQ(Vector2(Vector3(1, 2, 3)), Vector2(1, 2));
}

TEST(Vector3Test, LerpClampsT) {
    const Vector3 a(0, 0, 0);
    const Vector3 b(10, -20, 30);
    EXPECT_EQ(Vector3::Lerp(a, b, -0.5f), a);
    EXPECT_EQ(Vector3::Lerp(a, b, 1.5f), b);
    EXPECT_EQ(Vector3::Lerp(a, b, 0.5f), Vector3(5, -10, 15));
    // Without the clamp, t = 1.5 runs half the distance past b, and a negative t runs backwards
    // from a.
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, 1.5f), Vector3(15, -30, 45));
    EXPECT_EQ(Vector3::LerpUnclamped(a, b, -0.5f), Vector3(-5, 10, -15));
}

TEST(Vector3Test, AngleIsUnsignedDegrees) {
    struct Case {
        Vector3 from, to;
        float expected;
    };
    // The lengths do not matter: in the last row the cosine is -5 / (5 * sqrt(2)), which is 135
    // degrees. A zero vector gives 0.
    const Case cases[] = {
        {Vector3::right(), Vector3::up(), 90},    {Vector3::right(), Vector3::left(), 180},
        {Vector3::right(), Vector3(1, 1, 0), 45}, {Vector3::up(), Vector3::up(), 0},
        {Vector3::zero(), Vector3::up(), 0},      {Vector3(0, 0, 5), Vector3(0, 1, -1), 135},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Vector3::Angle(c.from, c.to), c.expected, 1e-4f) << c.from << c.to;
    // Small angles stay accurate (acos would round 0.01 degrees away).
    EXPECT_NEAR(Vector3::Angle(Vector3::forward(), Vector3(std::sin(0.01f * Mathf::Deg2Rad), 0, 1)), 0.01f,
                1e-5f);
}

TEST(Vector3Test, SignedAngleIsPositiveForAPositiveTurnAboutTheAxis) {
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::up()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::left(), Vector3::up()), -90, 1e-4f);
    // Turning the axis over flips the sign of the same turn.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::right(), Vector3::down()), -90, 1e-4f);
    // Pitching down about +x is positive.
    EXPECT_NEAR(Vector3::SignedAngle(Vector3::forward(), Vector3::down(), Vector3::right()), 90, 1e-4f);
}

TEST(Vector3Test, MoveTowardsAndClampMagnitude) {
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(10, 0, 0), 3), Vector3(3, 0, 0));
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 3, 4), 10), Vector3(0, 3, 4));
    // Start and target coincide, so there is no direction to move in; the point must come back
    // unchanged.
    EXPECT_EQ(Vector3::MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 1), Vector3(1, 1, 1));
    // A negative step moves away from the target: 5 units against (0, 0.6, 0.8) ends at (0, -3,
    // -4).
    EXPECT_TRUE(Near(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 3, 4), -5), Vector3(0, -3, -4)));
    EXPECT_TRUE(Near(Vector3::ClampMagnitude(Vector3(0, 3, 4), 2.5f), Vector3(0, 1.5f, 2)));
    EXPECT_EQ(Vector3::ClampMagnitude(Vector3(0, 3, 4), 6), Vector3(0, 3, 4));
}

TEST(Vector3Test, ProjectReflectAndPlane) {
    // The axis need not have unit length: the dot product 8 over the squared length 4 gives 2, and
    // 2 * (0, 2, 0) = (0, 4, 0).
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(0, 4, 0));
    EXPECT_EQ(Vector3::Project(Vector3(3, 4, 5), Vector3::zero()), Vector3::zero());
    EXPECT_EQ(Vector3::ProjectOnPlane(Vector3(3, 4, 5), Vector3(0, 2, 0)), Vector3(3, 0, 5));
    EXPECT_EQ(Vector3::Reflect(Vector3(1, -1, 0), Vector3::up()), Vector3(1, 1, 0));
    EXPECT_EQ(Vector3::Reflect(Vector3(0, 0, 2), Vector3::back()), Vector3(0, 0, -2));
}

TEST(Vector3Test, SlerpTurnsDirectionAndBlendsLength) {
    // The sine and cosine of 45 degrees, which is halfway between two perpendicular axes.
    const float h = std::sqrt(0.5f);
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f), Vector3(h, 0, h)));
    // The lengths 1 and 3 blend to 2 while the direction turns by 45 degrees.
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3(0, 0, 3), 0.5f), Vector3(2 * h, 0, 2 * h)));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), 2.0f), Vector3::forward()));
    EXPECT_TRUE(Near(Vector3::Slerp(Vector3::right(), Vector3::forward(), -1.0f), Vector3::right()));
    // Opposite vectors leave the plane of the turn open, so only the unit length and the right
    // angle to the start are checked, not a particular direction.
    const Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_NEAR(half.Magnitude(), 1.0f, 1e-5f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-5f);
}

TEST(Vector3Test, SmoothDampConvergesOnTheTarget) {
    Vector3 position(0, 0, 0);
    Vector3 velocity;
    // The target is 13 from the origin, since 9 + 16 + 144 = 169, so a distance above 13 means the
    // position went past it.
    const Vector3 target(3, -4, 12);
    // 600 frames of 1/60 second make 10 seconds, or 25 smoothing times. The velocity must be the
    // same variable in each call, as SmoothDamp reads and updates it.
    for (int i = 0; i < 600; ++i) {
        position = Vector3::SmoothDamp(position, target, velocity, 0.4f, Mathf::Infinity, 1.0f / 60);
        ASSERT_LE(Vector3::Distance(Vector3::zero(), position), 13.0f + 1e-4f) << "overshot at frame " << i;
    }
    EXPECT_TRUE(Near(position, target, 1e-3f));
    EXPECT_LT(velocity.Magnitude(), 1e-2f);
}

}  // namespace
}  // namespace engine
