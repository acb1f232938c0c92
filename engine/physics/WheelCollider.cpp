// A wheel joins its world's wheel solver while enabled; its pose and outputs come from the last step.
#include "engine/physics/WheelCollider.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelSolver.h"

namespace engine {

// Ties a wheel to its world's WheelSolver for as long as it is enabled, and turns the state left
// by the last step into values for game code. The solver is a friend that works on the private
// fields directly, so the getters here mostly convert or copy. solver_ doubles as the mark of
// being registered: OnDisable clears it, which keeps the destructor from removing the wheel a
// second time.
WheelCollider::~WheelCollider() {
    if (solver_) solver_->Remove(*this);
}

void WheelCollider::OnEnable() {
    solver_ = &world().System<WheelSolver>();
    solver_->Add(*this);
}

void WheelCollider::OnDisable() {
    if (solver_) solver_->Remove(*this);
    solver_ = nullptr;
    // Contact state is dropped so that a disabled wheel does not go on reporting its last ground
    // hit.
    grounded_ = groundedBefore_ = false;
    hit_ = WheelHit{};
}

float WheelCollider::sprungMass() const {
    // The shares are worked out on demand, so a read before the first step already gets a current
    // value.
    if (solver_ && !shareKnown_) solver_->ShareMasses();
    return sprungMass_;
}

float WheelCollider::rpm() const {
    return spin_ * 60.0f / (2.0f * Mathf::PI);
}

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

void WheelCollider::GetWorldPose(Vector3& position, Quaternion& rotation) const {
    const Transform& t = transform();
    const float travel = suspensionDistance > 0 ? suspensionDistance : 0.0f;
    // Compression lifts the wheel from full extension: with a travel of 0.3 and a compression of
    // 0.1, its centre sits 0.2 below the mount.
    position = t.TransformPoint(center) - t.up() * (travel - compression_);
    // Rightmost turns apply first: the wheel spins about its own axle, then steering turns that
    // axle.
    rotation = t.rotation() * Quaternion::Euler(0, steerAngle, 0) * Quaternion::Euler(angle_, 0, 0);
}

RigidBody* WheelCollider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            if (!c->type().IsA(RigidBody::StaticType())) continue;
            auto* rb = static_cast<RigidBody*>(c.get());
            // A disabled body does not end the search; it goes on through the other components and
            // up the ancestors.
            if (rb->isActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void WheelCollider::Fields(FieldVisitor& f) {
    f("center", center, "The wheel's mount in the object's local space");
    f("radius", radius, "Wheel radius, m");
    f("mass", mass, "Wheel mass, kg; its spin inertia is mass * radius^2 / 2");
    f("wheelDampingRate", wheelDampingRate, "Torque slowing the spin, N m per radian per second");
    f("suspensionDistance", suspensionDistance, "Length of the suspension travel, m");
    f("forceAppPointDistance", forceAppPointDistance,
      "Height of the tyre's force point above the wheel's bottom, m");
    f("suspensionSpring", suspensionSpring, "The suspension's spring, damper and rest point");
    f("forwardFriction", forwardFriction, "Tyre grip along the rolling direction");
    f("sidewaysFriction", sidewaysFriction, "Tyre grip across the rolling direction");
}

}  // namespace engine
