// TouchArea: built from a screen rectangle, its slide value starts at the centre.
#include "kit/TouchArea.h"

#include <gtest/gtest.h>

using engine::Rect;
using engine::Vector2;

namespace {

TEST(TouchAreaTest, StoresItsRectangleAndStartsAtTheCentre) {
    struct Case {
        Rect rect;
        Vector2 centre;
    };
    // The player's four regions on a 1920 x 1080 screen.
    for (const Case& c : {Case{{0, 0, 960, 980}, {480, 490}}, Case{{960, 0, 960, 1080}, {1440, 540}},
                          Case{{0, 980, 960, 100}, {480, 1030}}, Case{{0, 0, 960, 50}, {480, 25}}}) {
        TouchArea area(c.rect);
        EXPECT_EQ(area.rect(), c.rect);
        EXPECT_EQ(area.slideValue(), c.centre);
    }
}

TEST(TouchAreaTest, SlidesOnlyToTouchesInside) {
    TouchArea area(Rect{0, 0, 100, 50});
    EXPECT_TRUE(area.Slide({10, 20}));
    EXPECT_EQ(area.slideValue(), Vector2(10, 20));
    EXPECT_FALSE(area.Slide({100, 20})) << "the right edge is outside";
    EXPECT_EQ(area.slideValue(), Vector2(10, 20));
}

}  // namespace
