// PhysicsScene: forces, gravity and drag into velocities, the step, and poses written back.
#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/internal/BulletMath.h"
#include "engine/physics/internal/PhysicsScene.h"
#include "engine/physics/internal/SceneHelpers.h"

namespace engine {

using scene::ChainKey;
using scene::PrefetchAhead;
using scene::PrefetchPointees;

namespace {

// Without a parent, local and world pose are the same, so the cheaper local setters do.
void WriteTransform(Transform& t, const btTransform& pose) {
    const Vector3 p = FromBt(pose.getOrigin());
    const Quaternion q = FromBt(pose.getRotation());
    if (!t.parent()) {
        t.SetLocalPosition(p);
        t.SetLocalRotation(q);
    } else {
        t.SetPosition(p);
        t.SetRotation(q);
    }
}

bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

// Tests the rotation as a quaternion because that is the form WriteTransform hands on.
bool Finite(const btTransform& t) {
    const btQuaternion q = t.getRotation();
    return Finite(t.getOrigin()) && std::isfinite(q.x()) && std::isfinite(q.y()) && std::isfinite(q.z()) &&
           std::isfinite(q.w());
}

}  // namespace

// Turns a step's gathered input into velocities before Bullet runs: forces, then gravity, drag and
// frozen axes. It also sets `activeInStep`, which WriteBack relies on to choose the bodies it
// writes.
void PhysicsScene::ApplyForces(BodyState& b, float dt) {
    btRigidBody* body = b.body;
    b.forced = true;
    b.activeInStep = false;
    if (!body || !b.inWorld || b.kinematic) {
        ClearForces(b);
        return;
    }
    // Has to precede the activity test, or a push on a sleeping body would be thrown away below.
    if (b.hasForces) body->activate();
    if (!body->isActive()) {
        b.stepVelocity = Vector3();  // asleep: still
        ClearForces(b);
        return;
    }
    b.activeInStep = true;
    btVector3 v = body->getLinearVelocity();
    btVector3 w = body->getAngularVelocity();
    if (b.hasForces) {
        const GatheredForces& f = forces_[b.forcesSlot];
        const float invMass = body->getInvMass();
        // Only force and acceleration scale with dt, and only force and impulse with mass. For
        // mass 2 and dt 0.02, a force of 10 adds 0.1 and an impulse of 10 adds 5.
        v += ToBt((f.force * invMass + f.acceleration) * dt + f.impulse * invMass + f.velocityChange);
        w += body->getInvInertiaTensorWorld() * ToBt(f.torque * dt + f.angularImpulse) +
             ToBt(f.angularAcceleration * dt + f.angularVelocityChange);
        ClearForces(b);
    }
    if (b.useGravity) v += ToBt(physics_.gravity * dt);
    // The clamp stops strong drag from reversing the motion: drag 60 at dt 0.02 would give a
    // factor of -0.2, and becomes 0.
    if (b.drag != 0) v *= std::max(0.0f, 1.0f - b.drag * dt);
    if (b.angularDrag != 0) w *= std::max(0.0f, 1.0f - b.angularDrag * dt);
    if (b.constraints != 0) {
        // Comes after all additions, since gravity or forces would otherwise leave speed along a
        // frozen axis.
        v *= body->getLinearFactor();
        w *= body->getAngularFactor();
    }
    body->setLinearVelocity(v);
    body->setAngularVelocity(w);
    b.stepVelocity = FromBt(v);
}

void PhysicsScene::WriteBack() {
    const size_t count = bodies_.size();
    for (size_t i = 0; i < count; ++i) {
        PrefetchAhead(bodies_, i, PrefetchPointees);
        BodyState& b = *bodies_[i];
        if (!b.activeInStep) {
            if (b.interpolate) {  // asleep or held: it stays
                InterpolatedBody& poses = interpolated_[b.interpolatedSlot];
                // With both poses equal, Interpolate gives the same pose for any alpha.
                poses.previousPose = poses.simulatedPose;
            }
            continue;
        }
        btRigidBody& body = *b.body;
        const float maxW = b.maxAngularVelocity;
        const btVector3 w = body.getAngularVelocity();
        // Scales the whole vector, so the axis of spin stays: a spin of 14 with a limit of 7 is
        // halved. A negative limit turns the cap off, and a zero spin never reaches the division.
        if (maxW >= 0 && w.length2() > maxW * maxW) body.setAngularVelocity(w * (maxW / w.length()));
        const btTransform& pose = body.getWorldTransform();
        // Sizes or forces past what floats hold (a collider of radius 3e38) overflow the solver into
        // NaN; the object keeps its last pose and the body stops, so no pose ever reads NaN.
        if (!Finite(pose) || !Finite(body.getLinearVelocity()) || !Finite(body.getAngularVelocity())) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            continue;
        }
        // Undoes the product in BuildBody, where the Bullet pose is the object's pose times the
        // offset.
        const btTransform object = b.offsetIdentity ? pose : pose * b.offset.inverse();
        WriteTransform(*b.transform, object);
        // Read after the write, because RestoreSimulatedPoses and Interpolate skip a body whose
        // key no longer matches.
        b.poseKey = ChainKey(b.transform);
        if (b.interpolate) {
            InterpolatedBody& poses = interpolated_[b.interpolatedSlot];
            // The first step has no earlier pose to blend from, so both start at the new one.
            poses.previousPose = b.hasPoses ? poses.simulatedPose : object;
            poses.simulatedPose = object;
            b.hasPoses = true;
        }
        if (!b.triggers.empty()) {
            // Triggers have collision objects of their own, which Bullet doesn't carry along with
            // the body.
            for (ColliderState* c : b.triggers)
                if (c->object) c->object->setWorldTransform(object * c->local);
        }
    }
}

void PhysicsScene::RestoreSimulatedPoses() {
    for (const InterpolatedBody& poses : interpolated_) {
        BodyState* b = poses.body;
        if (!b->hasPoses || ChainKey(b->transform) != b->poseKey) continue;
        WriteTransform(*b->transform, poses.simulatedPose);
        b->poseKey = ChainKey(b->transform);
    }
}

void PhysicsScene::Interpolate(float alpha) {
    for (const InterpolatedBody& poses : interpolated_) {
        BodyState* b = poses.body;
        if (!b->hasPoses || ChainKey(b->transform) != b->poseKey) continue;
        const btTransform& from = poses.previousPose;
        const btTransform& to = poses.simulatedPose;
        // At alpha 0.25, positions 2 and 4 give 2.5. Only the transform is written; the Bullet
        // body keeps its simulated pose.
        const btTransform pose(from.getRotation().slerp(to.getRotation(), alpha),
                               from.getOrigin().lerp(to.getOrigin(), alpha));
        WriteTransform(*b->transform, pose);
        // Not a write of game code: the next sync leaves the body where the step put it.
        b->poseKey = ChainKey(b->transform);
    }
}

// The order matters: Sync brings in game changes and sets the velocities, the step consumes them,
// and contacts are gathered only once the poses are written back.
void PhysicsScene::Step(float dt) {
    Sync(dt);
    RefreshStaleBoxes(true);
    // With zero substeps Bullet advances by exactly dt once and carries no leftover time into the
    // next call.
    world3d_->stepSimulation(dt, 0, dt);
    WriteBack();
    contacts_.Gather(*dispatcher_);
    aabbsStale_ = true;
    dirty_ = true;  // the next query takes over what the contact calls change
}

}  // namespace engine
