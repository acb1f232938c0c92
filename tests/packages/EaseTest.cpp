// The easing curves against Penner's equations, worked out by hand at quarter steps.
#include "packages/tween/Ease.h"

#include <gtest/gtest.h>

#include <array>

using tween::Ease;

namespace {

struct EaseCase {
    Ease ease;
    std::array<float, 5> at;  // t = 0, 0.25, 0.5, 0.75, 1
};

// In-out back: s = 1.70158 x 1.525; at 0.25, 0.5 x 0.5^2 x ((s + 1) x 0.5 - s).
// Out-bounce: 7.5625 t^2 on the first arc, then the 0.75 / 0.9375 arcs.
// Out-elastic (period 0.3): 2^(-10t) sin((t - 0.075) 2 pi / 0.3) + 1, the sine is -1/2, 1/2, 1 there.
const EaseCase kCases[] = {
    {Ease::Linear, {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}},
    {Ease::InOutCubic, {0.0f, 0.0625f, 0.5f, 0.9375f, 1.0f}},
    {Ease::OutBounce, {0.0f, 0.47265625f, 0.765625f, 0.97265625f, 1.0f}},
    {Ease::InOutBack, {0.0f, -0.09968184375f, 0.5f, 1.09968184375f, 1.0f}},
    {Ease::OutElastic, {0.0f, 0.91161165235f, 1.015625f, 1.00552427173f, 1.0f}},
};

class EaseTable : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTable, MatchesTheEquationAtQuarterSteps) {
    const EaseCase& c = GetParam();
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(tween::Evaluate(c.ease, 0.25f * static_cast<float>(i)), c.at[i], 1e-6f)
            << tween::ToString(c.ease) << " at t = " << 0.25f * static_cast<float>(i);
}

INSTANTIATE_TEST_SUITE_P(Eases, EaseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(tween::ToString(info.param.ease)); });

TEST(Ease, ClampsTimeOutsideZeroToOne) {
    for (const EaseCase& c : kCases) {
        EXPECT_EQ(tween::Evaluate(c.ease, -0.5f), 0.0f) << tween::ToString(c.ease);
        EXPECT_EQ(tween::Evaluate(c.ease, 1.5f), 1.0f) << tween::ToString(c.ease);
    }
}

TEST(Ease, BounceArcsMeetAtTheirJoins) {
    // Each arc of the bounce ends where the next begins: at 1/2.75, 2/2.75 and 2.5/2.75.
    for (float join : {1.0f / 2.75f, 2.0f / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(tween::Evaluate(Ease::OutBounce, join - 1e-5f),
                    tween::Evaluate(Ease::OutBounce, join + 1e-5f), 1e-3f);
}

}  // namespace
