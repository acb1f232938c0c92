// Which float of an object a tween animates: a local Euler angle or a local position coordinate.
#pragma once
#include <cstdint>

namespace tween {

enum class TweenKind : uint8_t {
    LocalEulerX,
    LocalEulerY,
    LocalEulerZ,
    LocalPositionY,
    LocalPositionZ,
};

inline constexpr int kTweenKindCount = 5;

inline constexpr bool IsRotation(TweenKind k) {
    return k <= TweenKind::LocalEulerZ;
}

// Index of the animated component: 0 x, 1 y, 2 z.
inline constexpr int AxisOf(TweenKind k) {
    switch (k) {
        case TweenKind::LocalEulerX:
            return 0;
        case TweenKind::LocalEulerY:
            return 1;
        case TweenKind::LocalEulerZ:
            return 2;
        case TweenKind::LocalPositionY:
            return 1;
        case TweenKind::LocalPositionZ:
            return 2;
    }
    return 0;
}

const char* ToString(TweenKind k);

}  // namespace tween
