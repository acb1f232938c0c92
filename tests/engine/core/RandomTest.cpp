// The seeded generator: ranges, determinism, sphere draws.
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

// Draws many values from seeded generators and checks their bounds, that equal seeds repeat a
// sequence, and the length of sphere draws.
TEST(RandomTest, IntRangeExcludesMaxAndFloatRangeIncludesBothEnds) {
    Random r(7);
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        int v = r.Range(3, 6);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 6);
        sawMin |= v == 3;
        float f = r.Range(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // One differing draw in a hundred is enough, since single values may coincide.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

TEST(RandomTest, SphereDrawsStayInsideOrOnTheUnitSphere) {
    Random r(1);
    for (int i = 0; i < 1000; ++i) {
        // The small tolerance allows for float rounding in the length.
        ASSERT_LE(r.InsideUnitSphere().Magnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(r.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
}
