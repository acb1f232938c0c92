// Named virtual axes: clamping, unknown names, ids, independence of names.
#include "packages/joystick/VirtualAxes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "support/TestWorld.h"

using joystick::VirtualAxes;

namespace {

class VirtualAxesTest : public kosmara::testing::TestWorld {
protected:
    // Looked up from the current world at each call, so it stays valid after ResetWorld.
    VirtualAxes& Axes() { return VirtualAxes::Of(*world); }
};

TEST_F(VirtualAxesTest, WritesAreClampedToPlusMinusOne) {
    struct Case {
        float in, out;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Finite values are cut to the range, so 2 becomes 1 and -3 becomes -1. NaN and both
    // infinities read back as 0, the centre, rather than as full deflection.
    for (const Case& c : {Case{0.5f, 0.5f}, Case{-0.25f, -0.25f}, Case{1, 1}, Case{2, 1}, Case{-3, -1},
                          Case{std::nanf(""), 0}, Case{inf, 0}, Case{-inf, 0}}) {
        Axes().Set("Vertical", c.in);
        EXPECT_EQ(Axes().Get("Vertical"), c.out) << "written " << c.in;
    }
}

TEST_F(VirtualAxesTest, UnknownAxisReadsZeroAndIsNotCreated) {
    EXPECT_EQ(Axes().Get("Manevra"), 0);
    // Asked after the read, to show that Get did not add the name. An id that was never handed out
    // reads 0 as well.
    EXPECT_FALSE(Axes().Has("Manevra"));
    EXPECT_EQ(Axes().Get(42), 0);
}

TEST_F(VirtualAxesTest, NamesAreIndependentAndIdsReachTheSameValue) {
    Axes().Set("Manevra", 0.3f);
    Axes().Set("Horizontal", -0.6f);
    Axes().Set("Vertical", 0.9f);
    EXPECT_EQ(Axes().Get("Manevra"), 0.3f);
    EXPECT_EQ(Axes().Get("Horizontal"), -0.6f);
    EXPECT_EQ(Axes().Get("Vertical"), 0.9f);
    const int id = Axes().Id("Horizontal");
    EXPECT_EQ(Axes().Get(id), -0.6f);
    // A write by id is clamped like one by name, and the name then reads the same value: 5 arrives
    // as 1.
    Axes().Set(id, 5);
    EXPECT_EQ(Axes().Get("Horizontal"), 1);
    Axes().CentreAll();
    EXPECT_EQ(Axes().Get("Manevra"), 0);
    EXPECT_EQ(Axes().Get("Vertical"), 0);
}

TEST_F(VirtualAxesTest, OneWorldPerSetOfAxes) {
    Axes().Set("Vertical", 1);
    // The new world has its own axes, so the 1 written before is gone.
    ResetWorld();
    EXPECT_EQ(Axes().Get("Vertical"), 0);
}

}  // namespace
