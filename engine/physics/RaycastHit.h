// What a ray cast hit: where, the surface normal there, how far along the ray, and what.
#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"

namespace engine {

struct RaycastHit {
    Vector3 point;
    Vector3 normal;  // unit, facing the ray's origin side of the surface
    float distance = 0.0f;
    Ref<Collider> collider;
    Ref<RigidBody> rigidbody;  // the collider's attached body, if any
    Ref<Transform> transform;  // the body's transform if there is a body, else the collider's
};

}  // namespace engine
