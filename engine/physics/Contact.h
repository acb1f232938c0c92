// A solid contact between two colliders, as a behaviour on one of them receives it.
#pragma once
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;

struct Contact {
    Ref<Collider> collider;       // this side's collider
    Ref<Collider> otherCollider;  // the other side's collider
    Ref<SceneObject> otherObject;
    Vector3 point;
    Vector3 normal;            // pointing from the other collider toward this one
    Vector3 relativeVelocity;  // of the other body relative to this one
};

}  // namespace engine
