// The static entry points of the tween package, forwarding to the target's world's TweenSystem.
#include "packages/tween/Tween.h"

#include "engine/core/World.h"
#include "packages/tween/TweenSystem.h"

namespace tween {

using engine::SceneObject;
using engine::Transform;

// Finds the TweenSystem through the target's own world and passes each call on, keeping no state
// here. The named starters differ only in the TweenKind they give to Start, and the SceneObject
// overloads reuse the Transform ones. Cancel and IsTweening name a tween by target and kind, so
// they need no handle.
TweenHandle Tween::Start(Transform& target, TweenKind kind, float to, float duration) {
    return target.world().System<TweenSystem>().Start(target, kind, to, duration);
}

TweenHandle Tween::RotateLocalX(Transform& t, float to, float d) {
    return Start(t, TweenKind::LocalEulerX, to, d);
}
TweenHandle Tween::RotateLocalY(Transform& t, float to, float d) {
    return Start(t, TweenKind::LocalEulerY, to, d);
}
TweenHandle Tween::RotateLocalZ(Transform& t, float to, float d) {
    return Start(t, TweenKind::LocalEulerZ, to, d);
}
// The kind alone tells the system that `to` is a coordinate here and not an angle.
TweenHandle Tween::MoveLocalY(Transform& t, float to, float d) {
    return Start(t, TweenKind::LocalPositionY, to, d);
}
TweenHandle Tween::MoveLocalZ(Transform& t, float to, float d) {
    return Start(t, TweenKind::LocalPositionZ, to, d);
}
// Passing the transform selects the Transform overload, so this does not call itself.
TweenHandle Tween::RotateLocalX(SceneObject& o, float to, float d) {
    return RotateLocalX(o.transform(), to, d);
}
TweenHandle Tween::RotateLocalY(SceneObject& o, float to, float d) {
    return RotateLocalY(o.transform(), to, d);
}
TweenHandle Tween::RotateLocalZ(SceneObject& o, float to, float d) {
    return RotateLocalZ(o.transform(), to, d);
}
TweenHandle Tween::MoveLocalY(SceneObject& o, float to, float d) {
    return MoveLocalY(o.transform(), to, d);
}
TweenHandle Tween::MoveLocalZ(SceneObject& o, float to, float d) {
    return MoveLocalZ(o.transform(), to, d);
}

bool Tween::IsTweening(Transform& target, TweenKind kind) {
    return target.world().System<TweenSystem>().IsTweening(target, kind);
}

void Tween::Cancel(Transform& target, TweenKind kind) {
    target.world().System<TweenSystem>().Cancel(target, kind);
}

void Tween::CancelAll(Transform& target) {
    TweenSystem& s = target.world().System<TweenSystem>();
    // Relies on the TweenKind values running from 0 to kTweenKindCount - 1 without gaps; a kind
    // outside that range would keep running.
    for (int k = 0; k < kTweenKindCount; ++k)
        s.Cancel(target, static_cast<TweenKind>(k));
}

}  // namespace tween
