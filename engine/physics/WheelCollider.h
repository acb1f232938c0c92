// A wheel of a vehicle: a ray-cast suspension with a spinning tyre that pushes on the rigid body above it.
//
// The wheel hangs from its mount, the point `center` of its object, along the object's down axis. Its
// travel runs from the mount (fully compressed: the wheel's centre at the mount) down to
// suspensionDistance below it (fully extended). Each physics step, after every OnPhysicsStep, the
// wheel casts a ray from the mount down over suspensionDistance + radius; the ray passes through the
// colliders of its own body and through triggers. Where it meets the ground the suspension is
// compressed by x (0 to suspensionDistance) and pushes the body up along the wheel's up axis with
//
//     F = max(0, sprungMass * |gravity| + spring * (x - targetPosition * suspensionDistance) + damper *
//     dx/dt)
//
// so the load the wheel carries is held at exactly targetPosition of its travel, whatever the
// stiffness: a loaded vehicle rests there, off its stops, and spring and damper only shape how it
// moves about that rest. Past full compression the spring goes on pushing harder. The damper's push
// is limited to what stops the compression's motion within the step, so strong dampers stay stable.
// The ground, if it is a dynamic body, is pushed back.
//
// The tyre grips along the ground in two directions: forward (the wheel's forward turned by
// steerAngle) and sideways. Within a step the wheels of one body are solved together: each tyre's
// forward and sideways slip are cancelled as far as its grip allows (the friction curve's coefficient
// times the suspension force), the forward grip turns the wheel's spin, motorTorque spins it up,
// brakeTorque holds it toward standstill (never past it) and wheelDampingRate slows it. A tyre that
// gripped in the last step holds with the curve's extremum value; one that slid holds with the value
// at its slip. The forces act on the body at forceAppPointDistance above the bottom of the wheel
// drawn at its mount.
//
// The wheel never moves its own transform; GetWorldPose says where its visible wheel belongs. Inputs
// (steerAngle, motorTorque, brakeTorque) and fields keep their values until rewritten; rewriting a
// field (the suspension spring each frame, say) resets nothing. A wheel without an enabled rigid
// body on its object or an ancestor does nothing.
#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/JointSpring.h"
#include "engine/physics/WheelFrictionCurve.h"
#include "engine/physics/WheelHit.h"

namespace engine {

class RigidBody;
class WheelSolver;

class WheelCollider : public Behaviour {
    KOSMARA_COMPONENT(WheelCollider, Behaviour)

    ~WheelCollider() override;

    Vector3 center;                      // the mount, in the object's local space
    float radius = 0.5f;                 // world units
    float mass = 20.0f;                  // of the wheel: its spin inertia is mass * radius^2 / 2
    float wheelDampingRate = 0.25f;      // torque slowing the spin, per radian per second
    float suspensionDistance = 0.3f;     // length of the travel, world units
    float forceAppPointDistance = 0.0f;  // height of the force point above the wheel's bottom at its mount
    JointSpring suspensionSpring{35000.0f, 4500.0f, 0.5f};
    WheelFrictionCurve forwardFriction{0.4f, 1.0f, 0.8f, 0.5f, 1.0f};
    WheelFrictionCurve sidewaysFriction{0.2f, 1.0f, 0.5f, 0.75f, 1.0f};

    // Inputs: degrees about the wheel's up axis (positive turns right); newton metres.
    float steerAngle = 0.0f;
    float motorTorque = 0.0f;
    float brakeTorque = 0.0f;  // 0: released

    // The share of the body's mass that rests on this wheel, from the body's mass and centre of mass
    // and where all its wheels are mounted (see SolveSprungMasses). Known from the wheel's creation.
    float sprungMass() const;
    bool isGrounded() const { return grounded_; }
    // Spin in revolutions per minute (positive rolls forward).
    float rpm() const;
    // False when the wheel does not touch the ground.
    bool GetGroundHit(WheelHit& hit) const;
    // Where the visible wheel belongs now: its centre at the current compression, turned by the steering
    // and by the spin gathered so far. Follows the body between steps.
    void GetWorldPose(Vector3& position, Quaternion& rotation) const;
    // The body the wheel pushes on: the nearest enabled rigid body on its object or an ancestor.
    RigidBody* attachedRigidbody() const;

    void Fields(FieldVisitor& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class WheelSolver;

    // Kept between steps.
    float compression_ = 0;  // world units, 0 to suspensionDistance
    float rawCompression_ = 0;
    float spin_ = 0;   // radians per second
    float angle_ = 0;  // degrees gathered, kept in [0, 360)
    float sprungMass_ = 0;
    float forwardResidual_ = 0;  // slip speeds left after the last solve
    float sidewaysResidual_ = 0;
    bool grounded_ = false;
    bool groundedBefore_ = false;
    WheelHit hit_;
    WheelSolver* solver_ = nullptr;  // while enabled
    bool shareKnown_ = false;        // sprungMass_ is up to date with the wheels of the body
};

}  // namespace engine
