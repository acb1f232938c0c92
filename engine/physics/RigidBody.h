// A simulated body: its object's pose follows the physics, moved by forces, torques, contacts and gravity.
//
// Colliders on its object and its descendants (up to the next rigid body) make up its shape; the mass
// is spread over their volume, which gives the centre of mass and the inertia. Forces and torques added
// with Force or Acceleration act over the next physics step, Impulse and VelocityChange at that step;
// all are cleared after it. After each step the angular speed is capped at maxAngularVelocity.
// Velocities are in world units per second, angular velocities in radians per second about world axes.
//
// With interpolation the transform shows a pose between the last two steps on every frame; physics
// steps, contact calls and queries still see the simulated pose (it is put back before the steps).
#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RigidbodyConstraints.h"
#include "engine/physics/RigidbodyInterpolation.h"

namespace engine {

struct BodyState;

class RigidBody : public Behaviour {
    KOSMARA_COMPONENT(RigidBody, Behaviour)

    ~RigidBody() override;

    float mass = 1.0f;
    float drag = 0.0f;          // linear damping per second: v *= max(0, 1 - drag * dt) each step
    float angularDrag = 0.05f;  // the same for the angular velocity
    bool useGravity = true;
    // Moved only by its transform (or MovePosition); pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    float maxAngularVelocity = 7.0f;
    int32_t constraints = kConstraintsNone;  // RigidbodyConstraints bits
    // When false, customCenterOfMass (local space) replaces the one computed from the colliders.
    bool automaticCenterOfMass = true;
    Vector3 customCenterOfMass;
    // Dynamic bodies only; a kinematic body's transform is its own.
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;

    Vector3 velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    // The pose of the body's object; writing it teleports the body (and its transform).
    Vector3 position() const;
    void SetPosition(const Vector3& p);
    Quaternion rotation() const;
    void SetRotation(const Quaternion& q);
    // Kinematic bodies move there over the next step (pushing what is in the way); dynamic ones teleport.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    // Centre of mass in the object's local space, and in world space.
    Vector3 centerOfMass() const;
    Vector3 worldCenterOfMass() const;
    void SetCenterOfMass(const Vector3& local) {
        automaticCenterOfMass = false;
        customCenterOfMass = local;
    }
    void ResetCenterOfMass() { automaticCenterOfMass = true; }
    // Diagonal inertia about the centre of mass (kg m^2), in the body's frame.
    Vector3 inertiaTensor() const;
    // World velocity of a world point moving with the body.
    Vector3 GetPointVelocity(const Vector3& worldPoint) const;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    // A force at a world point: the force through the centre of mass plus the torque about it.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

public:
    void Fields(FieldVisitor& f) override;

private:
    friend class PhysicsScene;
    BodyState* state_ = nullptr;  // set while the body is simulated
    // Kept while not simulated, handed over when it starts.
    Vector3 velocity_;
    Vector3 angularVelocity_;
};

}  // namespace engine
