// AI pilot: target picking by tag, lead pursuit, firing cone and patrol around the battle centre.
#include "game/FlightAI.h"

#include "engine/physics/RigidBody.h"
#include "game/BattleCenter.h"
#include "game/FlightSystem.h"
#include "kit/WeaponController.h"

using engine::Vector3;

void FlightAI::OnStart() {
    engine::World& w = world();
    FlightSystem* flight = GetComponent<FlightSystem>();
    flight_ = flight;
    if (flight) flight->AutoPilot = true;
    if (!Center) Center = w.FindFirst<BattleCenter>();
    if (BattleCenter* c = Center.get()) centre_ = c->transform().position();
    PickTarget(transform().position());
    // Spread the re-picks of craft that start together over the interval.
    nextPick_ = w.time().nowPrecise() + RepickInterval * w.random().Value();
}

void FlightAI::OnUpdate() {
    FlightSystem* flight = flight_.get();
    if (!flight) return;
    engine::World& w = world();
    const double now = w.time().nowPrecise();
    const Vector3 here = transform().position();
    if (BattleCenter* c = Center.get()) centre_ = c->transform().position();

    if (now >= nextPick_) {
        PickTarget(here);
        nextPick_ = now + RepickInterval;
    }

    engine::SceneObject* t = target_.get();
    if (t && !t->activeInHierarchy()) t = nullptr;
    attacking_ = false;
    if (!t) {
        Patrol(*flight, here, false);
        return;
    }
    const Vector3 targetPos = t->transform().position();
    const Vector3 to = targetPos - here;
    const float distance = to.Magnitude();
    if (distance > TargetRange) {
        target_ = nullptr;
        Patrol(*flight, here, false);
        return;
    }
    if (now < breakUntil_) {
        Patrol(*flight, here, false);
        return;
    }
    if (distance < BreakDistance) {
        breakUntil_ = now + BreakTime;
        Patrol(*flight, here, true);
        return;
    }

    Vector3 aim = targetPos;
    if (ShotSpeed > 0) {
        if (engine::RigidBody* body = targetBody_.get()) {
            const float lead = engine::Mathf::Min(distance / ShotSpeed, MaxLeadTime);
            aim += body->velocity() * lead;
        }
    }
    attacking_ = true;
    flight->FollowTarget = true;
    flight->PositionTarget = aim;
    flight->SpeedUp();
    if (distance <= FireRange && Vector3::Angle(transform().forward(), aim - here) <= FireAngle) {
        if (WeaponController* weapons = flight->WeaponControl.get()) weapons->LaunchWeapon();
    }
}

void FlightAI::PickTarget(const Vector3& here) {
    engine::World& w = world();
    engine::SceneObject* self = &object();
    engine::SceneObject* best = nullptr;
    float bestDistance = TargetRange * TargetRange;
    for (const std::string& tag : TargetTags) {
        w.ForEachWithTag(tag, [&](engine::SceneObject& o) {
            if (&o == self) return;
            const float d = (o.transform().position() - here).SqrMagnitude();
            if (d <= bestDistance) {
                bestDistance = d;
                best = &o;
            }
        });
    }
    if (best == target_.get()) return;
    target_ = best;
    // The body of the target (or of the craft it is part of) gives the lead.
    targetBody_ = best ? best->GetComponentInParent<engine::RigidBody>() : nullptr;
}

void FlightAI::Patrol(FlightSystem& flight, const Vector3& here, bool forceNewPoint) {
    if (forceNewPoint || !hasPatrolPoint_ || (patrolPoint_ - here).SqrMagnitude() < PatrolReach * PatrolReach)
        NewPatrolPoint();
    flight.FollowTarget = true;
    flight.PositionTarget = patrolPoint_;
}

void FlightAI::NewPatrolPoint() {
    const Vector3 r = world().random().InsideUnitSphere();
    patrolPoint_ = centre_ + Vector3(r.x * PatrolRadius, r.y * PatrolHeight, r.z * PatrolRadius);
    hasPatrolPoint_ = true;
}

void FlightAI::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TargetTags", TargetTags);
    f("Center", Center);
    f("TargetRange", TargetRange);
    f("FireRange", FireRange);
    f("FireAngle", FireAngle);
    f("ShotSpeed", ShotSpeed);
    f("MaxLeadTime", MaxLeadTime);
    f("RepickInterval", RepickInterval);
    f("BreakDistance", BreakDistance);
    f("BreakTime", BreakTime);
    f("PatrolRadius", PatrolRadius);
    f("PatrolHeight", PatrolHeight);
    f("PatrolReach", PatrolReach);
}
