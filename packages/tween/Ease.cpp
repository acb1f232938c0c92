// Penner's easing equations, written for a start of 0, a change of 1 and a duration of 1.
#include "packages/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace tween {

namespace {

// Maps a normalised time to an eased fraction through one helper per curve. Evaluate answers 0 and
// 1 itself at and beyond the ends, so rounding in a helper cannot shift where a tween starts or
// finishes.
float InOutBack(float t) {
    const float s = 1.70158f * 1.525f;
    t *= 2.0f;
    // Dips below zero first: time 0.25 doubles to 0.5 and gives about -0.1.
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        // Moves t so that 0 is the low point of this bounce. Time 0.5 becomes about -0.045 and
        // gives 0.0156 + 0.75 = 0.766.
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

float InOutCubic(float t) {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * t * t * t;
    t -= 2.0f;
    // The halves meet at 0.5: time 0.5 arrives here as -1 and gives 0.5 * (-1 + 2).
    return 0.5f * (t * t * t + 2.0f);
}

// Period p = 0.3 of the duration; with the default amplitude (the change itself) s = p / 4.
float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float p = 0.3f;
    const float s = p / 4.0f;
    const float twoPi = 2.0f * std::numbers::pi_v<float>;
    // A sine around 1 that shrinks as t grows. At t = 0.15 the sine is 1 and the factor 2^-1.5, so
    // the value overshoots to about 1.354.
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * twoPi / p) + 1.0f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutBack:
            return InOutBack(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutCubic:
            return InOutCubic(t);
        case Ease::OutElastic:
            return OutElastic(t);
    }
    // Reached only by a value outside the enum, which is treated as linear.
    return t;
}

const char* ToString(Ease ease) {
    switch (ease) {
        case Ease::Linear:
            return "Linear";
        case Ease::InOutBack:
            return "InOutBack";
        case Ease::OutBounce:
            return "OutBounce";
        case Ease::InOutCubic:
            return "InOutCubic";
        case Ease::OutElastic:
            return "OutElastic";
    }
    return "?";
}

}  // namespace tween
