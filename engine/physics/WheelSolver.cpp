// The wheels of a world, stepped together: mass shares, suspension rays and forces, tyre solve.
//
// Sections: membership | mass shares | step | suspension | tyres.
#include "engine/physics/WheelSolver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SprungMass.h"
#include "engine/physics/WheelCollider.h"

namespace engine {
namespace {

// Rounds of the tyre solve per step: enough for four wheels to settle their shares of the grip.
constexpr int kSolveRounds = 8;
// Slip ratios divide by the rolling speed, but never by less than this (m/s), so a standing or
// creeping wheel does not read a huge slip from a tiny drift.
constexpr float kSlipSpeedFloor = 1.0f;

// The inverse inertia about world axes, from the body's diagonal inertia in its own axes.
struct InverseInertia {
    Vector3 row[3];
    Vector3 operator*(const Vector3& v) const {
        return Vector3(Vector3::Dot(row[0], v), Vector3::Dot(row[1], v), Vector3::Dot(row[2], v));
    }
    static InverseInertia Of(const RigidBody& rb) {
        const Vector3 inertia = rb.inertiaTensor();
        const Vector3 inv(inertia.x > 0 ? 1 / inertia.x : 0, inertia.y > 0 ? 1 / inertia.y : 0,
                          inertia.z > 0 ? 1 / inertia.z : 0);
        const Quaternion q = rb.transform().rotation();
        const Vector3 axes[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
        InverseInertia m;
        for (int i = 0; i < 3; ++i)
            m.row[i] = axes[0] * (inv.x * axes[0][i]) + axes[1] * (inv.y * axes[1][i]) +
                       axes[2] * (inv.z * axes[2][i]);
        return m;
    }
};

// Direction d along the plane with normal n, or `fallback` when d stands on the plane.
Vector3 AlongPlane(const Vector3& d, const Vector3& n, const Vector3& fallback) {
    const Vector3 p = (d - n * Vector3::Dot(d, n)).Normalized();
    return p == Vector3::zero() ? fallback : p;
}

}  // namespace

// ---- Membership

WheelSolver::~WheelSolver() {
    if (!wheels_.empty()) world_.physics().RemoveForceProvider(*this);
}

void WheelSolver::Add(WheelCollider& w) {
    if (std::find(wheels_.begin(), wheels_.end(), &w) != wheels_.end()) return;
    if (wheels_.empty()) world_.physics().AddForceProvider(*this);
    wheels_.push_back(&w);
    for (WheelCollider* other : wheels_)
        other->shareKnown_ = false;
}

void WheelSolver::Remove(WheelCollider& w) {
    auto it = std::find(wheels_.begin(), wheels_.end(), &w);
    if (it == wheels_.end()) return;
    wheels_.erase(it);
    if (wheels_.empty()) world_.physics().RemoveForceProvider(*this);
    for (WheelCollider* other : wheels_)
        other->shareKnown_ = false;
}

// ---- Mass shares

// Work entries for every wheel with a body, grouped by body (bodies in id order, wheels in join order).
void WheelSolver::Group() {
    work_.clear();
    for (WheelCollider* w : wheels_) {
        RigidBody* rb = w->attachedRigidbody();
        if (!rb) {
            w->sprungMass_ = 0;
            w->shareKnown_ = true;
            continue;
        }
        Work entry{};
        entry.wheel = w;
        entry.body = rb;
        entry.bodyKey = rb->id().index;
        work_.push_back(entry);
    }
    std::stable_sort(work_.begin(), work_.end(),
                     [](const Work& a, const Work& b) { return a.bodyKey < b.bodyKey; });
    for (size_t begin = 0; begin < work_.size();) {
        size_t end = begin + 1;
        while (end < work_.size() && work_[end].body == work_[begin].body)
            ++end;
        RigidBody& rb = *work_[begin].body;
        const Transform& bt = rb.transform();
        mounts_.clear();
        for (size_t i = begin; i < end; ++i) {
            const WheelCollider& w = *work_[i].wheel;
            mounts_.push_back(bt.InverseTransformPoint(w.transform().TransformPoint(w.center)));
        }
        shares_.resize(mounts_.size());
        SolveSprungMasses(rb.mass, rb.centerOfMass(), mounts_.data(), mounts_.size(), shares_.data());
        for (size_t i = begin; i < end; ++i) {
            work_[i].wheel->sprungMass_ = shares_[i - begin];
            work_[i].wheel->shareKnown_ = true;
        }
        begin = end;
    }
}

void WheelSolver::ShareMasses() {
    Group();
}

// ---- Step

void WheelSolver::ApplyStepForces(float dt) {
    if (wheels_.empty() || !(dt > 0)) return;
    Group();
    for (size_t begin = 0; begin < work_.size();) {
        size_t end = begin + 1;
        while (end < work_.size() && work_[end].body == work_[begin].body)
            ++end;
        for (size_t i = begin; i < end; ++i)
            Suspend(work_[i], dt);
        SolveBody(begin, end, dt);
        begin = end;
    }
}

// ---- Suspension

// Casts the wheel's ray, works out compression and load, and pushes the body (and the ground).
void WheelSolver::Suspend(Work& w, float dt) {
    WheelCollider& wheel = *w.wheel;
    RigidBody& rb = *w.body;
    const Transform& t = wheel.transform();
    const Quaternion steered = t.rotation() * Quaternion::Euler(0, wheel.steerAngle, 0);
    w.up = t.up();
    w.invInertia = 0;
    const float inertia = 0.5f * wheel.mass * wheel.radius * wheel.radius;
    if (inertia > 0) w.invInertia = 1.0f / inertia;

    const float travel = std::max(0.0f, wheel.suspensionDistance);
    const float radius = std::max(0.0f, wheel.radius);
    const Vector3 mount = t.TransformPoint(wheel.center);
    const Vector3 down = -w.up;
    const float reach = travel + radius;

    // The nearest ground along the ray that is not the body's own collider.
    RaycastHit hit;
    const auto ownPart = [&rb](const Collider& c) { return c.attachedRigidbody() == &rb; };
    const bool found = world_.physics().RaycastIgnoring(mount, down, reach, hit, ownPart,
                                                        kDefaultRaycastLayers, TriggerQuery::Ignore);
    const float distance = found ? Vector3::Distance(mount, hit.point) : reach;

    wheel.groundedBefore_ = wheel.grounded_;
    wheel.grounded_ = found;
    w.load = 0;
    w.ground = nullptr;
    w.groundVelocity = Vector3::zero();
    w.point = mount + down * radius + w.up * wheel.forceAppPointDistance;
    w.forward = steered * Vector3::forward();
    w.sideways = steered * Vector3::right();
    w.forwardImpulse = w.sidewaysImpulse = w.brakeImpulse = 0;
    if (!found) {
        wheel.compression_ = 0;
        wheel.rawCompression_ = 0;
        wheel.hit_ = WheelHit{};
        wheel.forwardResidual_ = wheel.sidewaysResidual_ = 0;
        return;
    }

    const float raw = reach - distance;  // beyond the travel when bottomed out
    const float before = wheel.rawCompression_;
    wheel.rawCompression_ = raw;
    wheel.compression_ = std::clamp(raw, 0.0f, travel);

    RigidBody* ground = hit.rigidbody.get();
    if (ground && ground != &rb) {
        w.ground = ground->isKinematic ? nullptr : ground;
        w.groundVelocity = ground->GetPointVelocity(hit.point);
    }
    w.groundPoint = hit.point;

    // Compression speed: from the last step while on the ground, else from how fast the body nears it.
    const float rate = wheel.groundedBefore_
                           ? (raw - before) / dt
                           : Vector3::Dot(w.groundVelocity - rb.GetPointVelocity(w.point), w.up);
    const JointSpring& s = wheel.suspensionSpring;
    const float m = wheel.sprungMass_;
    float damping = s.damper * rate;
    const float stop = m * std::fabs(rate) / dt;  // what halts the compression's motion in this step
    damping = std::clamp(damping, -stop, stop);
    const float gravity = world_.physics().gravity.Magnitude();
    const float force = m * gravity + s.spring * (raw - s.targetPosition * travel) + damping;
    w.load = std::max(0.0f, force);

    const Vector3 n = hit.normal;
    w.forward = AlongPlane(w.forward, n, w.forward);
    w.sideways = AlongPlane(w.sideways, n, w.sideways);
    // Grip: full while the tyre held in the last step, else the curve's value at its slip.
    const float speed = std::max(
        std::fabs(Vector3::Dot(rb.GetPointVelocity(w.point) - w.groundVelocity, w.forward)), kSlipSpeedFloor);
    w.gripForward = wheel.forwardFriction.Evaluate(wheel.forwardResidual_ / speed);
    w.gripSideways = wheel.sidewaysFriction.Evaluate(wheel.sidewaysResidual_ / speed);

    wheel.hit_.point = hit.point;
    wheel.hit_.normal = n;
    wheel.hit_.forwardDir = w.forward;
    wheel.hit_.sidewaysDir = w.sideways;
    wheel.hit_.force = w.load;
    wheel.hit_.collider = hit.collider;

    if (rb.isKinematic) return;
    const Vector3 push = w.up * w.load;
    rb.AddForceAtPosition(push, w.point);
    if (w.ground) w.ground->AddForceAtPosition(-push, hit.point);
}

// ---- Tyres

// The tyres of one body: sequential rounds over its grounded wheels, each cancelling its own slip
// within its grip, on a copy of the body's velocity; the gathered impulses become forces of this step.
void WheelSolver::SolveBody(size_t begin, size_t end, float dt) {
    RigidBody& rb = *work_[begin].body;
    const bool movable = !rb.isKinematic && rb.mass > 0;
    const float invMass = movable ? 1.0f / rb.mass : 0.0f;
    const Vector3 com = rb.worldCenterOfMass();
    Vector3 v = rb.velocity();
    Vector3 omega = rb.angularVelocity();

    for (size_t i = begin; i < end; ++i) {
        Work& w = work_[i];
        WheelCollider& wheel = *w.wheel;
        // Motor first; the wheel's own damping, never past standstill.
        wheel.spin_ += wheel.motorTorque * dt * w.invInertia;
        const float slow = std::min(1.0f, std::max(0.0f, wheel.wheelDampingRate) * dt * w.invInertia);
        wheel.spin_ -= wheel.spin_ * slow;
    }

    // Within the step each wheel's arm and directions stay put: their responses are worked out once.
    const InverseInertia invInertia = movable ? InverseInertia::Of(rb) : InverseInertia{};
    for (size_t i = begin; i < end; ++i) {
        Work& w = work_[i];
        w.arm = w.point - com;
        w.turnUp = invInertia * Vector3::Cross(w.arm, w.up);
        w.turnSideways = invInertia * Vector3::Cross(w.arm, w.sideways);
        w.turnForward = invInertia * Vector3::Cross(w.arm, w.forward);
        w.massSideways =
            movable ? invMass + Vector3::Dot(Vector3::Cross(w.arm, w.sideways), w.turnSideways) : 0;
        w.massForward = movable ? invMass + Vector3::Dot(Vector3::Cross(w.arm, w.forward), w.turnForward) : 0;
    }
    auto pointVelocity = [&](const Work& w) { return v + Vector3::Cross(omega, w.arm) - w.groundVelocity; };
    // An impulse of size j along one of the wheel's directions (with that direction's turn response).
    auto apply = [&](const Vector3& direction, const Vector3& turn, float j) {
        if (!movable) return;
        v += direction * (j * invMass);
        omega += turn * j;
    };

    // What this step already brings (gravity, the suspension's pushes) goes in first, so the tyres
    // hold against it: a vehicle standing on a slope stays put.
    if (rb.useGravity && movable) v += world_.physics().gravity * dt;
    for (size_t i = begin; i < end; ++i)
        apply(work_[i].up, work_[i].turnUp, work_[i].load * dt);

    for (int round = 0; round < kSolveRounds; ++round) {
        for (size_t i = begin; i < end; ++i) {
            Work& w = work_[i];
            WheelCollider& wheel = *w.wheel;
            const float r = std::max(0.0f, wheel.radius);
            const float limitB = std::max(0.0f, wheel.brakeTorque) * dt;
            const bool onGround = wheel.grounded_ && w.load > 0;
            if (onGround) {
                const float limitS = w.gripSideways * w.load * dt;
                const float kS = w.massSideways;
                if (kS > 0) {
                    const float slip = Vector3::Dot(pointVelocity(w), w.sideways);
                    const float total = std::clamp(w.sidewaysImpulse - slip / kS, -limitS, limitS);
                    apply(w.sideways, w.turnSideways, total - w.sidewaysImpulse);
                    w.sidewaysImpulse = total;
                }
            }
            if (w.invInertia <= 0) continue;
            const float limitF = onGround ? w.gripForward * w.load * dt : 0.0f;
            const float kBody = onGround ? w.massForward : 0.0f;
            // First as if the brake holds the wheel still: the tyre then stops the body's rolling.
            if (limitB > 0) {
                float tyre = 0;
                if (kBody > 0) {
                    const float rolling = Vector3::Dot(pointVelocity(w), w.forward);
                    tyre = std::clamp(w.forwardImpulse - rolling / kBody, -limitF, limitF) - w.forwardImpulse;
                }
                const float brake = w.brakeImpulse + tyre * r - wheel.spin_ / w.invInertia;
                if (std::fabs(brake) <= limitB) {
                    apply(w.forward, w.turnForward, tyre);
                    w.forwardImpulse += tyre;
                    wheel.spin_ = 0;
                    w.brakeImpulse = brake;
                    continue;
                }
                // The brake slips: it gives all it has, and the wheel turns.
                const float total = std::clamp(brake, -limitB, limitB);
                wheel.spin_ += (total - w.brakeImpulse) * w.invInertia;
                w.brakeImpulse = total;
            }
            // A free wheel: the tyre's grip shares the slip between the body and the wheel's spin.
            const float kF = kBody + r * r * w.invInertia;
            if (onGround && kF > 0) {
                const float slip = Vector3::Dot(pointVelocity(w), w.forward) - wheel.spin_ * r;
                const float total = std::clamp(w.forwardImpulse - slip / kF, -limitF, limitF);
                const float delta = total - w.forwardImpulse;
                apply(w.forward, w.turnForward, delta);
                wheel.spin_ -= delta * r * w.invInertia;
                w.forwardImpulse = total;
            }
        }
    }

    for (size_t i = begin; i < end; ++i) {
        Work& w = work_[i];
        WheelCollider& wheel = *w.wheel;
        Spin(w, dt);
        if (!wheel.grounded_) continue;
        const float r = std::max(0.0f, wheel.radius);
        const Vector3 rel = pointVelocity(w);
        const float rolling = Vector3::Dot(rel, w.forward);
        wheel.forwardResidual_ = rolling - wheel.spin_ * r;
        wheel.sidewaysResidual_ = Vector3::Dot(rel, w.sideways);
        const float speed = std::max(std::fabs(rolling), kSlipSpeedFloor);
        wheel.hit_.forwardSlip = -wheel.forwardResidual_ / speed;
        wheel.hit_.sidewaysSlip = wheel.sidewaysResidual_ / speed;
        const Vector3 grip = (w.forward * w.forwardImpulse + w.sideways * w.sidewaysImpulse) / dt;
        if (movable) rb.AddForceAtPosition(grip, w.point);
        if (w.ground) w.ground->AddForceAtPosition(-grip, w.groundPoint);
    }
}

// Gathers the spin into the wheel's angle.
void WheelSolver::Spin(Work& w, float dt) {
    WheelCollider& wheel = *w.wheel;
    if (!std::isfinite(wheel.spin_)) wheel.spin_ = 0;
    wheel.angle_ = std::fmod(wheel.angle_ + wheel.spin_ * dt * Mathf::Rad2Deg, 360.0f);
    if (wheel.angle_ < 0) wheel.angle_ += 360.0f;
}

}  // namespace engine
