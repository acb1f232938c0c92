// PCG32 (O'Neill), with rejection sampling for the sphere and circle draws.
#include "engine/core/Random.h"

namespace engine {

// The increment must be odd, hence the final 1. The first step from state 0 leaves state_ equal to
// inc_; the seed is then mixed in and stepped once more, so this order fixes the whole sequence.
void Random::Seed(uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

int Random::Range(int min, int max) {
    if (max <= min) return min;
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    // Unbiased: reject the few values above the largest multiple of span.
    uint64_t limit = (0x100000000ULL / span) * span;
    uint64_t r;
    // With a span of 10, limit is 4294967290, so the top six draws are repeated.
    do {
        r = NextUInt();
    } while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

// The draws of one vector are sequenced: the order of a call's arguments is each compiler's own (the
// browser build's differs from the desktop's), and z first is the order the desktop build always drew.
Vector3 Random::InsideUnitSphere() {
    for (;;) {
        const float z = Range(-1.0f, 1.0f);
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector3 v(x, y, z);
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

Vector3 Random::OnUnitSphere() {
    for (;;) {
        Vector3 v = InsideUnitSphere();
        float m = v.SqrMagnitude();
        // Vectors of length 0.01 or less are redrawn, which avoids dividing by zero.
        if (m > 1e-4f) return v / v.Magnitude();
    }
}

Vector2 Random::InsideUnitCircle() {
    for (;;) {
        const float y = Range(-1.0f, 1.0f);
        const float x = Range(-1.0f, 1.0f);
        const Vector2 v(x, y);
        if (v.SqrMagnitude() <= 1.0f) return v;
    }
}

}  // namespace engine
