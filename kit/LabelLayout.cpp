// Label placement: a handful of candidate spots per label, each checked against the labels so far.
#include "kit/LabelLayout.h"

bool LabelLayout::Place(const engine::Rect& wanted, engine::Rect& placed) {
    const float step = wanted.height + kGap;
    for (int i = 0; i <= 2 * kSteps; ++i) {
        // 0, +1, -1, +2, -2, ... steps from the wanted spot.
        const int k = (i + 1) / 2 * (i % 2 ? 1 : -1);
        const engine::Rect candidate{wanted.x, wanted.y + step * static_cast<float>(k), wanted.width,
                                     wanted.height};
        bool free = true;
        for (const engine::Rect& r : placed_)
            if (Overlap(candidate, r)) {
                free = false;
                break;
            }
        if (free) {
            placed_.push_back(candidate);
            placed = candidate;
            return true;
        }
    }
    return false;
}
