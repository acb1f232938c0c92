// Tests for Vector4: construction from Vector3 and the component-wise operations.
#include "engine/math/Vector4.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace engine {
namespace {

// Checks that a Vector4 made from a Vector3 takes w as given or 0, and that converting back drops
// it. The arithmetic, length and clamped interpolation then run over all four components.
TEST(Vector4Test, BuildsFromVector3AndBack) {
    EXPECT_EQ(Vector4(Vector3(1, 2, 3), 4), Vector4(1, 2, 3, 4));
    EXPECT_EQ(Vector4(Vector3(1, 2, 3)), Vector4(1, 2, 3, 0));
    EXPECT_EQ(Vector3(Vector4(1, 2, 3, 4)), Vector3(1, 2, 3));
}

TEST(Vector4Test, ArithmeticNormalisationAndLerp) {
    const Vector4 a(1, 2, 3, 4);
    EXPECT_EQ(a + a, Vector4(2, 4, 6, 8));
    EXPECT_EQ(a * a, Vector4(1, 4, 9, 16));
    EXPECT_EQ(a / 2.0f, Vector4(0.5f, 1, 1.5f, 2));
    EXPECT_EQ(-a, Vector4(-1, -2, -3, -4));
    EXPECT_FLOAT_EQ(Vector4::Dot(a, a), 30.0f);
    // Four ones have a squared length of 4, so the length is 2 and each normalized component is
    // 0.5.
    EXPECT_FLOAT_EQ(Vector4(1, 1, 1, 1).Magnitude(), 2.0f);
    EXPECT_EQ(Vector4(1, 1, 1, 1).Normalized(), Vector4(0.5f, 0.5f, 0.5f, 0.5f));
    EXPECT_EQ(Vector4(1e-6f, 0, 0, 0).Normalized(), Vector4::zero());
    // t is clamped to 0..1, so 3 lands on the end and -3 on the start.
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), a, 3), a);
    EXPECT_EQ(Vector4::Lerp(Vector4::zero(), a, -3), Vector4::zero());
    EXPECT_EQ(a[3], 4.0f);
    EXPECT_THROW((void)a[4], std::out_of_range);
}

}  // namespace
}  // namespace engine
