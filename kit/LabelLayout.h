// Places screen labels (a target's distance under its marker) so that no two overlap: each label goes
// to the first free spot of a short list near where it wants to be (there, then a step below, a step
// above, two below, ...), and a label with no free spot in reach is left out rather than drawn over
// another. Labels placed first keep their spots, so callers place the most important first.
#pragma once
#include <vector>

#include "engine/math/Rect.h"

class LabelLayout {
public:
    static constexpr int kSteps = 4;  // spots tried on each side of the wanted one
    static constexpr float kGap = 2;  // pixels kept between stacked labels

    void Clear() { placed_.clear(); }
    // The free spot nearest `wanted` (same size) in `placed`; false when every spot tried is taken.
    bool Place(const engine::Rect& wanted, engine::Rect& placed);
    const std::vector<engine::Rect>& placed() const { return placed_; }

    static bool Overlap(const engine::Rect& a, const engine::Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    }

private:
    std::vector<engine::Rect> placed_;  // kept between passes for its capacity
};
