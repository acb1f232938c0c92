// Tests for Rect: edges, half-open containment and overlap.
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include "tests/engine/math/MathExpect.h"

namespace engine {
namespace {

// Builds rectangles from a corner and a size and checks the edges worked out from them, then tests
// points and other rectangles against those edges. The low edges belong to the area and the high
// edges do not. The last two tests walk tables, so a new edge case is one more row.
TEST(RectTest, EdgesAndDerivedValues) {
    const Rect r(10, 20, 100, 50);
    EXPECT_EQ(r.xMin(), 10.0f);
    EXPECT_EQ(r.yMin(), 20.0f);
    EXPECT_EQ(r.xMax(), 110.0f);
    EXPECT_EQ(r.yMax(), 70.0f);
    // Half the size is added to the corner: 10 + 50 = 60 and 20 + 25 = 45.
    EXPECT_EQ(r.center(), Vector2(60, 45));
    EXPECT_EQ(r.position(), Vector2(10, 20));
    EXPECT_EQ(r.size(), Vector2(100, 50));
    EXPECT_EQ(Rect::MinMaxRect(10, 20, 110, 70), r);
    EXPECT_EQ(Rect(Vector2(10, 20), Vector2(100, 50)), r);
    EXPECT_NE(Rect(10, 20, 100, 51), r);
}

TEST(RectTest, ContainsIncludesTopLeftEdgesOnly) {
    const Rect r(10, 20, 100, 50);
    struct Case {
        Vector2 p;
        bool inside;
    };
    const Case cases[] = {
        {{10, 20}, true},     {{60, 45}, true},     {{109.99f, 69.99f}, true}, {{110, 30}, false},
        {{50, 70}, false},    {{9.99f, 30}, false}, {{50, 19.99f}, false},     {{110, 70}, false},
        {{10, 69.99f}, true}, {{-60, -45}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(r.Contains(c.p), c.inside) << c.p;
    // A negative size still covers its area.
    EXPECT_TRUE(Rect(110, 70, -100, -50).Contains(Vector2(60, 45)));
}

TEST(RectTest, OverlapsNeedsSharedInterior) {
    const Rect r(0, 0, 10, 10);
    struct Case {
        Rect other;
        bool overlaps;
    };
    // Rows that only touch, such as one starting at x = 10, share no interior; the last row
    // overlaps by 0.1 on both axes.
    const Case cases[] = {
        {{5, 5, 10, 10}, true}, {{2, 2, 3, 3}, true},   {{-5, -5, 30, 30}, true}, {{10, 0, 5, 5}, false},
        {{0, 10, 5, 5}, false}, {{-5, 0, 5, 5}, false}, {{20, 20, 5, 5}, false},  {{9.9f, 9.9f, 1, 1}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(r.Overlaps(c.other), c.overlaps) << c.other;
        // Asked both ways round, because the answer must not depend on which rectangle is the
        // receiver.
        EXPECT_EQ(c.other.Overlaps(r), c.overlaps) << c.other;
    }
}

}  // namespace
}  // namespace engine
