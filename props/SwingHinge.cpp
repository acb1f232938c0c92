/*
 * Builds the one tween that opens or closes a hinged part and hands it to the caller; both
 * directions share the duration and the easing.
 */
#include "props/SwingHinge.h"

#include "engine/core/SceneObject.h"
#include "packages/tween/Tween.h"

tween::TweenHandle SwingHinge(engine::SceneObject& part, tween::TweenKind axis, bool open, float angle,
                              float seconds) {
    // The opening angle is added to the current rotation, so opening by 90 a part that already
    // stands at 90 takes it to 180.
    if (open)
        return tween::Tween::Start(part.transform(), axis, angle, seconds)
            .Relative()
            .WithEase(tween::Ease::InOutCubic);
    return tween::Tween::Start(part.transform(), axis, 0, seconds)
        .From(angle)
        .WithEase(tween::Ease::InOutCubic);
}
