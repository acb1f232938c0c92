// The swing of a hinged part about one of its local axes, eased in and out: a crate's lid, a
// container's door. Opening turns the part by `angle` from where it stands; closing first sets it to
// `angle` and turns it to the absolute rotation 0, the closed posture.
#pragma once
#include "packages/tween/TweenHandle.h"
#include "packages/tween/TweenKind.h"

namespace engine {
class SceneObject;
}

// Starts the swing; the tween, for the caller's completion callback.
tween::TweenHandle SwingHinge(engine::SceneObject& part, tween::TweenKind axis, bool open, float angle,
                              float seconds);
