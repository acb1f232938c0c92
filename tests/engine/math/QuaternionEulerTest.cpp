// Quaternion::Euler against two references: the exact rotation (angles reduced exactly in degrees, then
// long double trigonometry) for every angle, and the plain double-precision product of three axis
// rotations (std::sin and std::cos of the angle in radians, renormalised) for angles up to 1e5 degrees,
// beyond which that one loses its own precision. Every component within one float step; exact zeros and
// no negative zeros at multiples of 90 degrees; NaN in, NaN out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

#include "engine/math/Quaternion.h"

using engine::Quaternion;

namespace {

struct D4 {
    double x, y, z, w;
};

D4 Mul(const D4& a, const D4& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

D4 PlainAxis(double deg, double ax, double ay, double az) {
    const double h = deg * (3.14159265358979323846 / 180.0) * 0.5;
    return {ax * std::sin(h), ay * std::sin(h), az * std::sin(h), std::cos(h)};
}

D4 ExactAxis(double deg, double ax, double ay, double az) {
    const long double h = static_cast<long double>(std::fmod(deg, 720.0)) * 0.5L *
                          (3.14159265358979323846264338327950288L / 180.0L);
    const double s = static_cast<double>(std::sin(h)), c = static_cast<double>(std::cos(h));
    return {ax * s, ay * s, az * s, c};
}

template <class Axis>
D4 Reference(Axis axis, float x, float y, float z) {
    D4 q = Mul(Mul(axis(y, 0, 1, 0), axis(x, 1, 0, 0)), axis(z, 0, 0, 1));
    const double n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Within one float step of the reference, or 1e-15 for components that small (a double reference's own
// rounding, such as the 6e-17 that std::cos gives for a right angle).
void ExpectClose(float got, double want, const char* what, float x, float y, float z) {
    const float wantF = static_cast<float>(want);
    const float step =
        std::nextafter(std::fabs(wantF), std::numeric_limits<float>::infinity()) - std::fabs(wantF);
    EXPECT_LE(std::fabs(static_cast<double>(got) - want), std::max<double>(step, 1e-15))
        << what << " of Euler(" << x << ", " << y << ", " << z << ")";
}

void ExpectMatches(const Quaternion& q, const D4& r, float x, float y, float z) {
    ExpectClose(q.x, r.x, "x", x, y, z);
    ExpectClose(q.y, r.y, "y", x, y, z);
    ExpectClose(q.z, r.z, "z", x, y, z);
    ExpectClose(q.w, r.w, "w", x, y, z);
}

TEST(QuaternionEulerTest, EveryComponentIsWithinOneFloatStepOfTheDoubleReference) {
    const float angles[] = {0,        1e-6f,    0.5f,       1,    13.7f,   30,     44.999f, 45,
                            89.99f,   90,       90.01f,     135,  179.5f,  180,    270,     359.999f,
                            360,      -0.25f,   -45,        -90,  -180.5f, -359,   719.5f,  720,
                            1080.25f, -1000.5f, 12345.678f, 1e6f, -3e6f,   8.5e7f, 1e20f,   -3.4e38f};
    for (float x : angles)
        for (float y : {0.0f, 33.3f, -120.0f, 1e6f})
            for (float z : {0.0f, 90.0f, 271.5f, -1e7f})
                for (const auto& [a, b, c] :
                     {std::tuple{x, y, z}, std::tuple{y, z, x}, std::tuple{z, x, y}}) {
                    const Quaternion q = Quaternion::Euler(a, b, c);
                    ExpectMatches(q, Reference(ExactAxis, a, b, c), a, b, c);
                    if (std::fabs(a) <= 1e5f && std::fabs(b) <= 1e5f && std::fabs(c) <= 1e5f)
                        ExpectMatches(q, Reference(PlainAxis, a, b, c), a, b, c);
                }
}

TEST(QuaternionEulerTest, MultiplesOfNinetyDegreesGiveExactComponentsAndNoNegativeZero) {
    const float h = std::sqrt(0.5f);
    struct Case {
        float x, y, z;
        Quaternion want;
    };
    const Case cases[] = {
        {0, 0, 0, {0, 0, 0, 1}},       {180, 0, 0, {1, 0, 0, 0}},   {0, 180, 0, {0, 1, 0, 0}},
        {0, 0, 180, {0, 0, 1, 0}},     {360, 0, 0, {0, 0, 0, -1}},  {0, -360, 0, {0, 0, 0, -1}},
        {720, 720, 720, {0, 0, 0, 1}}, {-180, 0, 0, {-1, 0, 0, 0}}, {90, 0, 0, {h, 0, 0, h}},
        {0, 90, 0, {0, h, 0, h}},      {0, 0, -90, {0, 0, -h, h}},  {-0.0f, -0.0f, -0.0f, {0, 0, 0, 1}},
        {1080, 0, 0, {0, 0, 0, -1}},   {0, 540, 0, {0, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        const Quaternion q = Quaternion::Euler(c.x, c.y, c.z);
        const float got[4] = {q.x, q.y, q.z, q.w}, want[4] = {c.want.x, c.want.y, c.want.z, c.want.w};
        for (int i = 0; i < 4; ++i) {
            EXPECT_FLOAT_EQ(got[i], want[i]) << i << " of Euler(" << c.x << ", " << c.y << ", " << c.z << ")";
            if (want[i] == 0.0f) {
                EXPECT_EQ(got[i], 0.0f);
                EXPECT_FALSE(std::signbit(got[i]))
                    << "-0 at " << i << " of Euler(" << c.x << ", " << c.y << ", " << c.z << ")";
            }
        }
    }
}

TEST(QuaternionEulerTest, NotANumberOrInfinityGivesNotANumber) {
    for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                      -std::numeric_limits<float>::infinity()}) {
        const Quaternion q = Quaternion::Euler(bad, 10, 20);
        EXPECT_TRUE(std::isnan(q.w));
        EXPECT_TRUE(std::isnan(q.x));
    }
}

}  // namespace
