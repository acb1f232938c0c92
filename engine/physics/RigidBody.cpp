// Rigid body calls: velocities and poses read from and written to the Bullet body, forces gathered for
// the next step.
#include "engine/physics/RigidBody.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/physics/internal/BodyState.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsScene.h"

namespace engine {
namespace {

// Lets game code read and drive a simulated body through state_, which leads to the Bullet body
// and to the scene that steps it. Enabling adds the body to the world's scene and disabling
// removes it; while state_ is null, calls fall back to stored velocities, the transform or no
// action. Velocities are written straight to Bullet, poses go through the scene's MoveBody, and
// forces and torques only add to sums that the next step applies. Live yields null both without a
// state and for a state that has no Bullet body.
btRigidBody* Live(BodyState* s) {
    return s && s->body ? s->body : nullptr;
}

}  // namespace

// A body destroyed while still simulated must leave the scene here, or the scene would keep
// referring to a dead object. The scene is reached through the state rather than through world().
RigidBody::~RigidBody() {
    if (state_) state_->scene->RemoveBody(*this);
}

void RigidBody::OnEnable() {
    world().physics().scene().AddBody(*this);
}

void RigidBody::OnDisable() {
    world().physics().scene().RemoveBody(*this);
}

void RigidBody::Fields(FieldVisitor& f) {
    f("mass", mass, {0, 1e9}, "Mass of the body, kg");
    f("drag", drag, {0, 1e6}, "Linear damping per second: velocity *= max(0, 1 - drag * dt) each step");
    f("angularDrag", angularDrag, {0, 1e6}, "Angular damping per second, as drag is for the velocity");
    f("useGravity", useGravity, "Whether the world's gravity pulls the body");
    f("isKinematic", isKinematic, "Moved only by its transform; pushes dynamic bodies, is not pushed");
    f("maxAngularVelocity", maxAngularVelocity, {0, 1e6},
      "Highest spin the body may reach, radians per second");
    // The bits add up: 80 is 16 + 64, which freezes rotation about x and z and leaves y free.
    f("constraints", constraints, "Frozen axes, bits: 2/4/8 position x/y/z, 16/32/64 rotation x/y/z");
    f("automaticCenterOfMass", automaticCenterOfMass,
      "Centre of mass from the colliders; false: customCenterOfMass");
    f("customCenterOfMass", customCenterOfMass, {-Collider::kMaxExtent, Collider::kMaxExtent},
      "Centre of mass in local space, used when automaticCenterOfMass is false");
    f("interpolation", interpolation,
      "Interpolate: the drawn pose is put between the last two physics steps");
}

Vector3 RigidBody::velocity() const {
    if (btRigidBody* b = Live(state_)) return FromBt(b->getLinearVelocity());
    return velocity_;
}

void RigidBody::SetVelocity(const Vector3& v) {
    velocity_ = v;
    btRigidBody* b = Live(state_);
    // A kinematic body gets its motion from its transform, so the value is only stored in
    // velocity_ and Bullet's velocity stays as it is.
    if (!b || state_->kinematic) return;
    // The linear factor scales each world axis, so an axis with factor 0 gets no velocity from
    // this call.
    b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
    // Bullet does not move a sleeping body, so without waking it the new velocity would have no
    // effect.
    b->activate();
}

Vector3 RigidBody::angularVelocity() const {
    if (btRigidBody* b = Live(state_)) return FromBt(b->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    btRigidBody* b = Live(state_);
    if (!b || state_->kinematic) return;
    b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
    b->activate();
}

Vector3 RigidBody::position() const {
    return transform().position();
}

Quaternion RigidBody::rotation() const {
    return transform().rotation();
}

void RigidBody::SetPosition(const Vector3& p) {
    if (state_) {
        // The null pointer marks the half of the pose that is not being set. The last argument is
        // what separates this teleport from MovePosition, which passes false.
        state_->scene->MoveBody(*state_, &p, nullptr, true);
    } else {
        transform().SetPosition(p);
    }
}

void RigidBody::SetRotation(const Quaternion& q) {
    if (state_) {
        state_->scene->MoveBody(*state_, nullptr, &q, true);
    } else {
        transform().SetRotation(q);
    }
}

void RigidBody::MovePosition(const Vector3& p) {
    if (state_) {
        state_->scene->MoveBody(*state_, &p, nullptr, false);
    } else {
        transform().SetPosition(p);
    }
}

void RigidBody::MoveRotation(const Quaternion& q) {
    if (state_) {
        state_->scene->MoveBody(*state_, nullptr, &q, false);
    } else {
        transform().SetRotation(q);
    }
}

Vector3 RigidBody::centerOfMass() const {
    // The stored centre is used only while the shape is up to date. With a rebuild pending, the
    // fallback is the object's origin in automatic mode, or the custom point.
    if (state_ && state_->body && !state_->shapeDirty) return state_->centerOfMass;
    return automaticCenterOfMass ? Vector3::zero() : customCenterOfMass;
}

Vector3 RigidBody::worldCenterOfMass() const {
    const Transform& t = transform();
    return t.position() + t.rotation() * centerOfMass();
}

Vector3 RigidBody::inertiaTensor() const {
    if (btRigidBody* b = Live(state_)) return FromBt(b->getLocalInertia());
    return Vector3::zero();
}

Vector3 RigidBody::GetPointVelocity(const Vector3& worldPoint) const {
    // The spin adds w x r to the linear velocity, with r measured from the centre of mass, not the
    // object's origin. At w = (0, 2, 0) and r = (1, 0, 0) it adds (0, 0, -2).
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!state_) return;
    // Each mode has its own sum, so calls within a step accumulate in any order and the modes stay
    // apart until the scene applies them.
    GatheredForces& f = state_->scene->ForcesOf(*state_);
    switch (mode) {
        case ForceMode::Force:
            f.force += force;
            break;
        case ForceMode::Acceleration:
            f.acceleration += force;
            break;
        case ForceMode::Impulse:
            f.impulse += force;
            break;
        case ForceMode::VelocityChange:
            f.velocityChange += force;
            break;
    }
}

void RigidBody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(rotation() * force, mode);
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!state_) return;
    GatheredForces& f = state_->scene->ForcesOf(*state_);
    switch (mode) {
        case ForceMode::Force:
            f.torque += torque;
            break;
        case ForceMode::Acceleration:
            f.angularAcceleration += torque;
            break;
        case ForceMode::Impulse:
            f.angularImpulse += torque;
            break;
        case ForceMode::VelocityChange:
            f.angularVelocityChange += torque;
            break;
    }
}

void RigidBody::AddRelativeTorque(const Vector3& torque, ForceMode mode) {
    AddTorque(rotation() * torque, mode);
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    AddForce(force, mode);
    // The lever arm starts at the centre of mass: a force (0, 0, 10) applied 1 unit along x from
    // it gives the torque (0, -10, 0). Both calls get the same mode, so force and torque land in
    // matching sums.
    AddTorque(Vector3::Cross(position - worldCenterOfMass(), force), mode);
}

void RigidBody::Sleep() {
    btRigidBody* b = Live(state_);
    if (!b || state_->kinematic) return;
    // Velocities are cleared first, so that the body does not resume its old motion when something
    // wakes it.
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // Passing true forces the activation; without it Bullet skips static and kinematic objects.
    if (btRigidBody* b = Live(state_)) b->activate(true);
}

bool RigidBody::IsSleeping() const {
    btRigidBody* b = Live(state_);
    return b && b->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace engine
