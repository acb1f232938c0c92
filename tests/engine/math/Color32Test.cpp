// Tests for Color32: float <-> 8-bit conversion and blending.
#include "engine/math/Color32.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Checks both directions of the conversion between float and 8-bit colours, then blending.
// Conversion rounds to the nearest step while Lerp truncates, so the two can differ by one for the
// same fraction.
TEST(Color32Test, FloatChannelsRoundAndSaturate) {
    struct Case {
        float in;
        int expected;
    };
    // Values are scaled by 255 and rounded: 0.5 gives 127.5 and so 128, 0.998 gives 254.49 and so
    // 254. NaN needs a defined result, as casting it to an integer is undefined behaviour.
    const Case cases[] = {{0.0f, 0},
                          {1.0f, 255},
                          {0.5f, 128},
                          {0.2f, 51},
                          {1.0f / 255.0f, 1},
                          {-1.0f, 0},
                          {2.0f, 255},
                          {0.998f, 254},
                          {0.999f, 255},
                          {0.001f, 0},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 255}};
    for (const auto& c : cases) {
        const Color32 v = Color(c.in, c.in, c.in, c.in);
        EXPECT_EQ(int(v.r), c.expected) << c.in;
        EXPECT_EQ(int(v.a), c.expected) << c.in;
    }
    // Different values per channel would reveal swapped channels, which the equal ones above
    // cannot.
    const Color32 mixed = Color(1.0f, 0.0f, 0.5f, 0.2f);
    EXPECT_EQ(mixed, Color32(255, 0, 128, 51));
}

TEST(Color32Test, ConvertsBackToFloatAndRoundTrips) {
    const Color c = Color32(255, 0, 51, 128);
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 0.0f);
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    // All 256 values must survive, so dividing by 255 and rounding back may not lose a step.
    for (int i = 0; i < 256; ++i) {
        const auto b = static_cast<std::uint8_t>(i);
        const Color32 original(b, b, b, b);
        const Color32 back = static_cast<Color>(original);
        ASSERT_EQ(back, original) << i;
    }
}

TEST(Color32Test, LerpClampsAndTruncates) {
    const Color32 a(0, 0, 0, 0);
    const Color32 b(255, 100, 10, 255);
    // Halfway to 255 is 127.5, cut to 127.
    EXPECT_EQ(Color32::Lerp(a, b, 0.5f), Color32(127, 50, 5, 127));
    EXPECT_EQ(Color32::Lerp(a, b, -1), a);
    EXPECT_EQ(Color32::Lerp(a, b, 2), b);
    EXPECT_EQ(Color32::Lerp(b, a, 1), a);
}

}  // namespace
}  // namespace engine
