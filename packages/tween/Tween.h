// Starting tweens: one float of an object (a local Euler angle or a local position y/z) toward a target.
//
//   Tween::MoveLocalZ(gun, restZ - recoil, 1).WithEase(Ease::OutElastic).OnComplete(*this,
//   &TurretLookAt::EndAnim); Tween::RotateLocalX(door, 0, 6).From(90).WithEase(Ease::InOutCubic);
//
// The other two angles (or coordinates) keep the values the object has when the tween starts. The
// tweens live in the object's world (TweenSystem); see TweenSystem.h for when they advance and in
// which order callbacks run.
#pragma once
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "packages/tween/TweenHandle.h"
#include "packages/tween/TweenKind.h"

namespace tween {

class Tween {
public:
    static TweenHandle RotateLocalX(engine::Transform& target, float to, float duration);
    static TweenHandle RotateLocalY(engine::Transform& target, float to, float duration);
    static TweenHandle RotateLocalZ(engine::Transform& target, float to, float duration);
    static TweenHandle MoveLocalY(engine::Transform& target, float to, float duration);
    static TweenHandle MoveLocalZ(engine::Transform& target, float to, float duration);
    static TweenHandle RotateLocalX(engine::SceneObject& target, float to, float duration);
    static TweenHandle RotateLocalY(engine::SceneObject& target, float to, float duration);
    static TweenHandle RotateLocalZ(engine::SceneObject& target, float to, float duration);
    static TweenHandle MoveLocalY(engine::SceneObject& target, float to, float duration);
    static TweenHandle MoveLocalZ(engine::SceneObject& target, float to, float duration);
    static TweenHandle Start(engine::Transform& target, TweenKind kind, float to, float duration);

    static bool IsTweening(engine::Transform& target, TweenKind kind);
    // Stops the running tween of that kind where it is; its callbacks are dropped.
    static void Cancel(engine::Transform& target, TweenKind kind);
    // Stops every tween of the object.
    static void CancelAll(engine::Transform& target);
};

}  // namespace tween
