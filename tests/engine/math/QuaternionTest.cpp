// Tests for Quaternion: Euler order and handedness, Euler read-back, look and from-to rotations,
// angles, stepping and interpolation.
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Pins down the conventions of Quaternion and then its derived operations. Rotations are mostly
// judged by what they do to vectors, or through SameRotation, because q and -q turn things
// identically and a component comparison would reject valid answers. Exact equality is kept for
// results that must be a given value, such as identity for degenerate input. The later tests lean
// on the Euler and AngleAxis conventions fixed by the earlier ones, so a failure there can cause
// failures further down.
TEST(QuaternionTest, SingleAxisEulerRotationsFollowTheLeftHandedConvention) {
    struct Case {
        Vector3 euler, input, expected;
    };
    // Quarter and half turns send each axis exactly onto another axis, so a wrong sign or
    // handedness shows up as the opposite direction. The turned axis itself stays put, as right
    // does under a pitch.
    const Case cases[] = {
        // Positive x pitches the nose down, and the top toward forward.
        {{90, 0, 0}, Vector3::forward(), Vector3::down()},
        {{90, 0, 0}, Vector3::up(), Vector3::forward()},
        {{90, 0, 0}, Vector3::right(), Vector3::right()},
        // Positive y yaws forward to the right.
        {{0, 90, 0}, Vector3::forward(), Vector3::right()},
        {{0, 90, 0}, Vector3::right(), Vector3::back()},
        // Positive z rolls right up toward +y.
        {{0, 0, 90}, Vector3::right(), Vector3::up()},
        {{0, 0, 90}, Vector3::up(), Vector3::left()},
        {{0, 180, 0}, Vector3::forward(), Vector3::back()},
        {{-90, 0, 0}, Vector3::forward(), Vector3::up()},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Near(Quaternion::Euler(c.euler) * c.input, c.expected))
            << "Euler" << c.euler << " * " << c.input;
    }
}

TEST(QuaternionTest, AngleAxisMatchesEulerPerAxis) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, Vector3::right()), Quaternion::Euler(37, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, Vector3::up()), Quaternion::Euler(0, 37, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, Vector3::forward()), Quaternion::Euler(0, 0, 37)));
    // The axis need not be unit length: (0, 5, 0) gives the same turn as up.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, Vector3(0, 5, 0)), Quaternion::Euler(0, 37, 0)));
    // A zero axis has no direction to turn about, so the angle is ignored and identity results.
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());
}

TEST(QuaternionTest, EulerRotatesAboutZThenXThenY) {
    const Quaternion ry = Quaternion::AngleAxis(20, Vector3::up());
    const Quaternion rx = Quaternion::AngleAxis(10, Vector3::right());
    const Quaternion rz = Quaternion::AngleAxis(30, Vector3::forward());
    const Quaternion q = Quaternion::Euler(10, 20, 30);
    // Products apply from right to left, so ry * rx * rz rolls first, then pitches, then yaws.
    EXPECT_TRUE(SameRotation(q, ry * rx * rz, 1e-4f));
    // The other orders are different rotations, so the check above can tell them apart.
    EXPECT_GT(Quaternion::Angle(q, rz * rx * ry), 1.0f);
    EXPECT_GT(Quaternion::Angle(q, rx * ry * rz), 1.0f);
    // The zero tolerance requires the vector overload to give the same rotation as the three
    // separate angles.
    EXPECT_TRUE(SameRotation(Quaternion::Euler(Vector3(10, 20, 30)), q, 0.0f));
}

TEST(QuaternionTest, ProductAppliesTheRightOperandFirst) {
    const Quaternion ry = Quaternion::Euler(0, 90, 0);
    const Quaternion rx = Quaternion::Euler(90, 0, 0);
    // right: rx leaves it, ry then sends it back.
    EXPECT_TRUE(Near((ry * rx) * Vector3::right(), Vector3::back()));
    // The other order: ry sends right to back, rx pitches back up.
    EXPECT_TRUE(Near((rx * ry) * Vector3::right(), Vector3::up()));
    const Vector3 v(0.3f, -1.2f, 2.5f);
    const Quaternion a = Quaternion::Euler(12, -40, 77);
    const Quaternion b = Quaternion::Euler(-63, 5, 200);
    // Rotating by the product must equal rotating by b and then by a; general angles make a
    // swapped order visible.
    EXPECT_TRUE(Near((a * b) * v, a * (b * v), 1e-5f));
    Quaternion c = a;
    c *= b;
    // The compound form multiplies on the right, so c becomes a * b, not b * a.
    EXPECT_EQ(c, a * b);
}

TEST(QuaternionTest, EulerAnglesReadBackInZeroTo360) {
    struct Case {
        Vector3 input, expected;
    };
    // Inputs outside a full turn come back reduced: 370 reads as 10, -30 as 330, and 730 as 730 -
    // 720 = 10. Different angles can describe one rotation, which is why a pitch of 100 reads as
    // 80 with yaw and roll both turned by 180.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{10, 20, 30}, {10, 20, 30}},
        {{-10, 0, 0}, {350, 0, 0}},
        {{45, -30, 370}, {45, 330, 10}},
        {{730, -350, 0}, {10, 10, 0}},
        {{30, 0, -90}, {30, 0, 270}},
        {{0, 180, 0}, {0, 180, 0}},
        {{-45, 400, -720}, {315, 40, 0}},
        {{89, 45, 10}, {89, 45, 10}},
        {{-89, 200, 300}, {271, 200, 300}},
        // x beyond 90 reads as the equivalent rotation with x in [-90, 90].
        {{100, 0, 0}, {80, 180, 180}},
        {{180, 0, 0}, {0, 180, 180}},
        {{-100, 10, 20}, {280, 190, 200}},
        // Gimbal lock: z reads 0 and y carries y - z (x = 90) or y + z (x = -90).
        {{90, 30, 0}, {90, 30, 0}},
        {{90, 30, 40}, {90, 350, 0}},
        {{-90, 30, 40}, {270, 70, 0}},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::Euler(c.input);
        const Vector3 e = q.EulerAngles();
        for (int i = 0; i < 3; ++i) {
            // The range needs its own check, because SameAngles works modulo 360 and would accept
            // 360 or -10 in place of 0 or 350.
            EXPECT_GE(e[i], 0.0f) << c.input;
            EXPECT_LT(e[i], 360.0f) << c.input;
        }
        EXPECT_TRUE(SameAngles(e, c.expected, 2e-3f)) << "from " << c.input << " read " << e;
        // Feeding the angles back must rebuild the rotation, whichever equivalent set of angles
        // was chosen.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 2e-3f)) << c.input;
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripNearGimbalLock) {
    // Near a pitch of 90 degrees yaw and roll turn about almost the same axis, so they can trade
    // places with hardly any change in the rotation. Only the rebuilt rotation and the pitch are
    // therefore compared, not y and z.
    for (float x : {89.9f, 89.99f, 89.999f, 90.0f, -89.9f, -89.999f, -90.0f}) {
        for (float y : {0.0f, 25.0f, -130.0f}) {
            for (float z : {0.0f, 60.0f, -170.0f}) {
                const Quaternion q = Quaternion::Euler(x, y, z);
                const Vector3 e = q.EulerAngles();
                EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 5e-3f))
                    << x << " " << y << " " << z << " -> " << e;
                // DeltaAngle is needed because a pitch of -89.9 reads back as 270.1.
                EXPECT_NEAR(Mathf::DeltaAngle(e.x, x), 0.0f, 5e-3f);
            }
        }
    }
}

TEST(QuaternionTest, EulerAnglesRoundTripForManyRotations) {
    // A fixed seed makes each run draw the same numbers, so a failure can be repeated.
    std::uint32_t state = 12345u;
    auto next = [&state]() {
        // Unsigned arithmetic wraps modulo 2^32, which this generator relies on; a signed type
        // would overflow.
        state = state * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result is in [0,
        // 1) and can never round up to 1.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    for (int i = 0; i < 500; ++i) {
        // Components from -0.5 up to 0.5 cover both signs, and normalising turns them into a valid
        // rotation.
        const Quaternion q =
            Quaternion(next() - 0.5f, next() - 0.5f, next() - 0.5f, next() - 0.5f).Normalized();
        const Vector3 e = q.EulerAngles();
        // Pitch is limited to -90 through 90, which in the 0 to 360 range reads as at most 90 or
        // at least 270.
        EXPECT_TRUE(e.x <= 90.0f || e.x >= 270.0f) << e;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 5e-3f)) << q << " -> " << e;
    }
}

TEST(QuaternionTest, LookRotationAlongEachAxis) {
    struct Case {
        Vector3 forward;
        Quaternion expected;
    };
    const Case cases[] = {
        {Vector3::forward(), Quaternion::identity()},
        {Vector3::back(), Quaternion::Euler(0, 180, 0)},
        {Vector3::right(), Quaternion::Euler(0, 90, 0)},
        {Vector3::left(), Quaternion::Euler(0, -90, 0)},
        // Parallel to up: still a valid rotation, the plain pitch.
        {Vector3::up(), Quaternion::Euler(-90, 0, 0)},
        {Vector3::down(), Quaternion::Euler(90, 0, 0)},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::LookRotation(c.forward);
        // Without unit length the quaternion would not be a pure rotation, so this is checked
        // before the directions.
        EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-6f) << c.forward;
        EXPECT_TRUE(Near(q * Vector3::forward(), c.forward)) << c.forward;
        EXPECT_TRUE(SameRotation(q, c.expected)) << c.forward;
    }
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // A vector this short counts as zero, since its direction is not reliable enough to normalise.
    EXPECT_EQ(Quaternion::LookRotation(Vector3(1e-7f, 0, 0)), Quaternion::identity());
}

TEST(QuaternionTest, LookRotationKeepsUpAsCloseAsPossible) {
    const Vector3 dir = Vector3(1, 1, 1).Normalized();
    // The input has length of about 3.46, so this also shows that the direction need not be
    // normalised.
    const Quaternion q = Quaternion::LookRotation(Vector3(2, 2, 2));
    EXPECT_TRUE(Near(q * Vector3::forward(), dir));
    const Vector3 up = q * Vector3::up();
    // The resulting up must be at right angles to the view direction, so it is only the nearest
    // match to world up, tilted but still pointing upward.
    EXPECT_NEAR(Vector3::Dot(up, dir), 0.0f, 1e-5f);
    EXPECT_GT(up.y, 0.0f);
    // No roll: the local right stays horizontal.
    EXPECT_NEAR((q * Vector3::right()).y, 0.0f, 1e-5f);
    // A custom up rolls the object: up = right is a -90 degree roll.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(Vector3::forward(), Vector3::right()),
                             Quaternion::Euler(0, 0, -90)));
    // A zero up falls back to a valid rotation along forward.
    EXPECT_TRUE(Near(Quaternion::LookRotation(Vector3::right(), Vector3::zero()) * Vector3::forward(),
                     Vector3::right()));
}

TEST(QuaternionTest, FromToRotationTurnsFromOntoTo) {
    struct Case {
        Vector3 from, to;
    };
    // Opposite vectors are the hard rows: their cross product is zero and gives no axis, yet a
    // half turn about a perpendicular axis must come out. Equal vectors must give no turn, and the
    // (2, 0, 0) to (0, 5, 0) row shows that lengths are ignored.
    const Case cases[] = {
        {Vector3::right(), Vector3::up()},
        {Vector3::forward(), Vector3::right()},
        {Vector3::forward(), Vector3::back()},
        {Vector3::up(), Vector3::down()},
        {Vector3::right(), Vector3::left()},
        {Vector3(1, 2, 3), Vector3(-1, -2, -3)},
        {Vector3(1, 2, 3), Vector3(1, 2, 3)},
        {Vector3(2, 0, 0), Vector3(0, 5, 0)},
        {Vector3(0.3f, -0.4f, 0.8f), Vector3(-0.9f, 0.1f, 0.2f)},
    };
    for (const auto& c : cases) {
        const Quaternion q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(q.Magnitude(), 1.0f, 1e-6f) << c.from << c.to;
        // Only directions are compared, because a rotation keeps the length of from and cannot
        // reach the length of to.
        EXPECT_TRUE(Near(q * c.from.Normalized(), c.to.Normalized())) << c.from << " -> " << c.to;
        // The shortest turn: its angle is the angle between the vectors.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(c.from, c.to), 1e-3f);
    }
    // A zero vector has no direction to turn, so the result is identity.
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), Vector3::up()), Quaternion::identity());
}

TEST(QuaternionTest, AngleBetweenRotations) {
    const Quaternion q = Quaternion::Euler(20, 30, 40);
    // Negating every component gives the same rotation, so the angle to q must be 0, not 360.
    const Quaternion flipped(-q.x, -q.y, -q.z, -q.w);
    EXPECT_EQ(Quaternion::Angle(q, q), 0.0f);
    EXPECT_EQ(Quaternion::Angle(q, flipped), 0.0f);
    EXPECT_EQ(Quaternion::Angle(Quaternion::identity(), Quaternion::identity()), 0.0f);
    struct Case {
        Quaternion a, b;
        float expected;
    };
    // Angles are the shortest way round: 10 to 350 is 20, and a turn of 270 is 90 the other way.
    // The 0.01 degree row catches lost precision: the cosine of half that angle differs from 1 by
    // about 4e-9, which a float rounds away, so an arccosine of it would read 0.
    const Case cases[] = {
        {Quaternion::identity(), Quaternion::Euler(0, 90, 0), 90},
        {Quaternion::Euler(0, 10, 0), Quaternion::Euler(0, 350, 0), 20},
        {Quaternion::identity(), Quaternion::Euler(0, 180, 0), 180},
        {Quaternion::identity(), Quaternion::AngleAxis(270, Vector3::up()), 90},
        {Quaternion::identity(), Quaternion::AngleAxis(0.01f, Vector3::right()), 0.01f},
        {q, q * Quaternion::AngleAxis(33, Vector3(1, 1, 0)), 33},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Quaternion::Angle(c.a, c.b), c.expected, 1e-3f) << c.a << c.b;
}

TEST(QuaternionTest, RotateTowardsNeverOvershoots) {
    const Quaternion from = Quaternion::Euler(0, 0, 0);
    const Quaternion to = Quaternion::Euler(30, 80, -20);
    const float total = Quaternion::Angle(from, to);
    const Quaternion partial = Quaternion::RotateTowards(from, to, 30);
    EXPECT_NEAR(Quaternion::Angle(from, partial), 30.0f, 1e-3f);
    // The two parts add up to the total only if the partial rotation lies on the shortest path
    // between the ends.
    EXPECT_NEAR(Quaternion::Angle(partial, to), total - 30.0f, 1e-3f);
    // A step beyond the remaining angle returns the target itself, so exact equality holds and
    // callers can use it to detect arrival.
    EXPECT_EQ(Quaternion::RotateTowards(from, to, total + 50), to);
    EXPECT_EQ(Quaternion::RotateTowards(to, to, 5), to);

    Quaternion current = from;
    float remaining = total;
    int steps = 0;
    // The limit of 100 steps keeps the test from hanging if the target is never reached exactly.
    while (!(current == to) && steps < 100) {
        current = Quaternion::RotateTowards(current, to, 7.0f);
        const float now = Quaternion::Angle(current, to);
        // Each step must bring the rotation strictly closer; a stalled or reversed step fails at
        // once.
        ASSERT_LT(now, remaining) << "step " << steps;
        ASSERT_LE(Quaternion::Angle(from, current), total + 1e-3f) << "overshot at step " << steps;
        remaining = now;
        ++steps;
    }
    EXPECT_EQ(current, to);
    // The total is about 91.2 degrees, so 13 full steps of 7 and one short last step make 14.
    EXPECT_EQ(steps, static_cast<int>(std::ceil(total / 7.0f)));
    // A negative step turns away.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::RotateTowards(from, to, -10), to), total + 10, 1e-3f);
}

TEST(QuaternionTest, SlerpAndLerpClampT) {
    const Quaternion a = Quaternion::identity();
    const Quaternion b = Quaternion::Euler(0, 90, 0);
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 0.25f), Quaternion::Euler(0, 22.5f, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, b, 2), b));
    // Without clamping, t = 2 continues the 90 degree turn to 180, and t = -0.5 goes back to -45.
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, 2), Quaternion::Euler(0, 180, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::SlerpUnclamped(a, b, -0.5f), Quaternion::Euler(0, -45, 0)));
    // At the midpoint normalised Lerp agrees with Slerp by symmetry, so the same 45 degrees is
    // expected.
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, -1), a));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, b, 2), b));
    // A plain blend of two unit quaternions is shorter than 1, so Lerp has to normalise its
    // result.
    EXPECT_NEAR(Quaternion::Lerp(a, b, 0.3f).Magnitude(), 1.0f, 1e-6f);
    // Both take the short way even when b is given with the opposite sign.
    const Quaternion nb(-b.x, -b.y, -b.z, -b.w);
    // Blending toward nb without flipping its sign would go the long way round, through 270
    // degrees instead of 90.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::Lerp(a, nb, 0.5f), Quaternion::Euler(0, 45, 0)));
    // Slerp moves at constant angular speed; normalised Lerp does not.
    EXPECT_NEAR(Quaternion::Angle(a, Quaternion::Slerp(a, Quaternion::Euler(0, 170, 0), 0.25f)), 42.5f,
                1e-3f);
}

TEST(QuaternionTest, AngleAxisRoundTrip) {
    float angle = 0;
    Vector3 axis;
    // ToAngleAxis writes its results into the two arguments, which are reused for the identity
    // case below.
    Quaternion::AngleAxis(60, Vector3(1, 1, 0)).ToAngleAxis(angle, axis);
    EXPECT_NEAR(angle, 60.0f, 1e-4f);
    // The axis comes back with unit length although (1, 1, 0) went in.
    EXPECT_TRUE(Near(axis, Vector3(1, 1, 0).Normalized()));
    Quaternion::identity().ToAngleAxis(angle, axis);
    EXPECT_EQ(angle, 0.0f);
    // No turn has no particular axis, but a unit vector must still be returned so that callers can
    // use it.
    EXPECT_NEAR(axis.Magnitude(), 1.0f, 1e-6f);
}

TEST(QuaternionTest, InverseUndoesTheRotation) {
    const Quaternion q = Quaternion::Euler(33, -71, 140);
    const Vector3 v(1.5f, -2, 0.25f);
    // The inverse is applied after q and must bring the vector back to where it started.
    EXPECT_TRUE(Near(Quaternion::Inverse(q) * (q * v), v, 1e-5f));
    EXPECT_TRUE(SameRotation(q * Quaternion::Inverse(q), Quaternion::identity()));
    // The input has length 2, so the inverse must also cope with quaternions that are not
    // normalised.
    EXPECT_TRUE(SameRotation(Quaternion::Inverse(Quaternion(0, 0, 0, 2)), Quaternion::identity()));
}

TEST(QuaternionTest, NormalizationEqualityAndDefaults) {
    EXPECT_EQ(Quaternion(), Quaternion::identity());
    EXPECT_EQ(Quaternion(0, 0, 0, 2).Normalized(), Quaternion::identity());
    // A zero quaternion cannot be divided by its length and becomes identity.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).Normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion(1, 1, 1, 1).Normalized(), Quaternion(0.5f, 0.5f, 0.5f, 0.5f));
    Quaternion q(0, 3, 0, 4);
    q.Normalize();
    // The length is 5, from 3 and 4, so the components become 3/5 and 4/5.
    EXPECT_EQ(q, Quaternion(0, 0.6f, 0, 0.8f));
    // Equality compares components, so q and -q differ; ApproxEqual compares rotations and treats
    // them as the same.
    EXPECT_NE(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1));
    EXPECT_TRUE(Quaternion::ApproxEqual(Quaternion(0, 0, 0, 1), Quaternion(0, 0, 0, -1)));
    EXPECT_FALSE(Quaternion::ApproxEqual(Quaternion::identity(), Quaternion::Euler(0, 1, 0)));
    // The tolerance is in degrees: a yaw of 1 passes with 1.5 but was rejected by the default
    // above.
    EXPECT_TRUE(Quaternion::identity().ApproxEqual(Quaternion::Euler(0, 1, 0), 1.5f));
    EXPECT_FLOAT_EQ(Quaternion::Dot(Quaternion(1, 2, 3, 4), Quaternion(1, 1, 1, 1)), 10.0f);
    // Indices follow x, y, z, w, so 2 is z.
    EXPECT_EQ(Quaternion(1, 2, 3, 4)[2], 3.0f);
}

}  // namespace
}  // namespace engine
