// Names of the tween kinds, for diagnostics.
#include "packages/tween/TweenKind.h"

namespace tween {

// Maps each tween kind to a string literal with static lifetime, so the caller neither frees nor
// copies it.
const char* ToString(TweenKind k) {
    switch (k) {
        case TweenKind::LocalEulerX:
            return "LocalEulerX";
        case TweenKind::LocalEulerY:
            return "LocalEulerY";
        case TweenKind::LocalEulerZ:
            return "LocalEulerZ";
        case TweenKind::LocalPositionY:
            return "LocalPositionY";
        case TweenKind::LocalPositionZ:
            return "LocalPositionZ";
    }
    // Reached only by a value outside the enum, such as a bad cast.
    return "?";
}

}  // namespace tween
