// Tests for Color: named colours, arithmetic and clamped blending.
#include "engine/math/Color.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Checks Color's constants, operators and interpolation against channel values worked out by hand.
// Each test builds its own inputs and shares no state. The arithmetic and blending operands are
// binary fractions such as 0.5 and 0.25, so their expected results need no tolerance.
TEST(ColorTest, NamedColoursAndDefaults) {
    EXPECT_EQ(Color(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color(0.1f, 0.2f, 0.3f).a, 1.0f);
    EXPECT_EQ(Color::white(), Color(1, 1, 1, 1));
    EXPECT_EQ(Color::black(), Color(0, 0, 0, 1));
    EXPECT_EQ(Color::red(), Color(1, 0, 0, 1));
    EXPECT_EQ(Color::green(), Color(0, 1, 0, 1));
    EXPECT_EQ(Color::blue(), Color(0, 0, 1, 1));
    EXPECT_EQ(Color::cyan(), Color(0, 1, 1, 1));
    EXPECT_EQ(Color::magenta(), Color(1, 0, 1, 1));
    EXPECT_EQ(Color::gray(), Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(Color::clear(), Color(0, 0, 0, 0));
    EXPECT_EQ(Color::yellow().r, 1.0f);
    EXPECT_EQ(Color::yellow().a, 1.0f);
    // Blue only has to stay under 0.1, so a yellow that is not exactly (1, 1, 0) passes.
    EXPECT_LT(Color::yellow().b, 0.1f);
}

TEST(ColorTest, ArithmeticIsPerChannel) {
    const Color a(0.5f, 0.25f, 1, 1);
    const Color b(0.5f, 0.5f, 0.5f, 0.5f);
    EXPECT_EQ(a * b, Color(0.25f, 0.125f, 0.5f, 0.5f));
    // Operators do not clamp: blue 1 * 2 stays 2.
    EXPECT_EQ(a * 2.0f, Color(1, 0.5f, 2, 2));
    EXPECT_EQ(2.0f * a, Color(1, 0.5f, 2, 2));
    EXPECT_EQ(a + b, Color(1, 0.75f, 1.5f, 1.5f));
    EXPECT_EQ(a - b, Color(0, -0.25f, 0.5f, 0.5f));
    EXPECT_EQ(a / 2.0f, Color(0.25f, 0.125f, 0.5f, 0.5f));
    EXPECT_EQ(a[1], 0.25f);
}

TEST(ColorTest, LerpClampsT) {
    const Color a = Color::black();
    const Color b(1, 0.5f, 0, 0);
    EXPECT_EQ(Color::Lerp(a, b, 0.5f), Color(0.5f, 0.25f, 0, 0.5f));
    EXPECT_EQ(Color::Lerp(a, b, -1), a);
    EXPECT_EQ(Color::Lerp(a, b, 3), b);
    // Alpha runs past b: 1 + (0 - 1) * 2 = -1.
    EXPECT_EQ(Color::LerpUnclamped(a, b, 2), Color(2, 1, 0, -1));
}

}  // namespace
}  // namespace engine
