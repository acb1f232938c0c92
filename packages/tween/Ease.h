// Easing curves of a tween: Penner's standard equations over a normalised time.
#pragma once
#include <cstdint>

namespace tween {

enum class Ease : uint8_t {
    Linear,     // the default
    InOutBack,  // overshoot 1.70158
    OutBounce,
    InOutCubic,
    OutElastic,  // default amplitude, period 0.3 x duration
};

// The eased fraction of the way from start to target at normalised time t in [0, 1]. Every curve gives
// 0 at t = 0 and 1 at t = 1; back and elastic leave [0, 1] in between.
float Evaluate(Ease ease, float t);

const char* ToString(Ease ease);

}  // namespace tween
