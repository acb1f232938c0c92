// AI pilot: target picking by tag, lead pursuit, firing cone and patrol around the battle centre.
#include "game/FlightAI.h"

#include "engine/physics/RigidBody.h"
#include "game/BattleCenter.h"
#include "game/FlightSystem.h"
#include "kit/TargetIndex.h"
#include "kit/WeaponController.h"
#include "kit/WeaponLauncher.h"

using engine::Quaternion;
using engine::Vector3;

// Each frame OnUpdate settles on one of patrol, break-away or attack and writes the result as a
// point into the FlightSystem, whose physics step does the actual turning. The checks run in a
// fixed order with early returns: no usable target first, then a running break-away, then the
// attack. PickTarget sets target_ and targetBody_ together, so the lead is taken from the body
// that belongs to the target. Patrol and break-away share patrolPoint_, so a craft that loses its
// target in mid break-away flies on to the same point.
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
    const float dt = w.time().delta();
    engine::Transform& self = transform();
    const Vector3 here = self.position();
    // Once Center is gone, centre_ keeps its last known position, so patrol points still have an
    // origin.
    if (BattleCenter* c = Center.get()) centre_ = c->transform().position();

    if (now >= nextPick_) {
        PickTarget(here);
        nextPick_ = now + RepickInterval;
    }

    engine::SceneObject* t = target_.get();
    // Only the local pointer is cleared: target_ stays, so the chase resumes if the object is
    // active again before the next pick.
    if (t && !t->activeInHierarchy()) t = nullptr;
    attacking_ = false;
    if (t && (t->transform().position() - here).SqrMagnitude() > TargetRange * TargetRange) {
        // Clearing target_ makes PickTarget treat the same object as new if it comes back into
        // range, and fetch its body again.
        target_ = nullptr;
        t = nullptr;
    }
    if (!t) {
        turnFight_ = 0;
        Patrol(*flight, here);
        return;
    }
    if (now < breakUntil_) {
        // Breaking away: fly on to the break point, then come round for a new pass.
        flight->FollowTarget = true;
        flight->PositionTarget = patrolPoint_;
        return;
    }

    const Vector3 targetPos = t->transform().position();
    const float distance = (targetPos - here).Magnitude();
    Vector3 aim = targetPos;
    if (ShotSpeed > 0) {
        if (engine::RigidBody* body = targetBody_.get()) {
            // The lead is the flight time over the present distance: at 300 m and 600 m/s it is
            // 0.5 s, so a target moving at 100 m/s is led by 50 m. At 1200 m the 2 s are cut to
            // 1.5.
            const float lead = engine::Mathf::Min(distance / ShotSpeed, MaxLeadTime);
            aim += body->velocity() * lead;
        }
    }
    const Vector3 forward = self.forward();
    const float offNose = Vector3::Angle(forward, aim - here);

    // Too close, or circling with the target behind for too long: break away along the nose.
    turnFight_ = offNose > TurnFightAngle && distance < TurnFightRange ? turnFight_ + dt : 0.0f;
    // The first test uses the distance to the target itself, not to the aim point. turnFight_ adds
    // up frame times and falls to 0 on the first frame that misses either condition, so 3.9 s of
    // circling followed by one frame with the aim point within 90 degrees starts the count again.
    if (distance < BreakDistance || turnFight_ > TurnFightTime) {
        turnFight_ = 0;
        breakUntil_ = now + BreakTime;
        const Vector3 side = w.random().InsideUnitSphere() * (PatrolRadius * 0.5f);
        // With a PatrolRadius of 500 the side offset is at most 250, so the point lies 250 to 750
        // m away.
        patrolPoint_ = here + forward * PatrolRadius + side;
        hasPatrolPoint_ = true;
        flight->FollowTarget = true;
        flight->PositionTarget = patrolPoint_;
        return;
    }

    attacking_ = true;
    flight->FollowTarget = true;
    flight->PositionTarget = aim;
    // Full speed on the run in; off the nose the craft slows, which tightens its turn.
    if (offNose <= BoostAngle) flight->SpeedUp();
    if (distance <= FireRange && offNose <= FireAngle) Fire(*flight, aim);
}

void FlightAI::Fire(FlightSystem& flight, const Vector3& aim) {
    WeaponController* weapons = flight.WeaponControl.get();
    if (!weapons) return;
    if (AimGuns) {
        // The guns swing within the firing cone to converge on the aim point.
        if (WeaponLauncher* launcher = weapons->CurrentLauncher()) {
            engine::Transform& muzzle = launcher->Muzzle ? *launcher->Muzzle : launcher->transform();
            const Vector3 line = aim - muzzle.position();
            // A muzzle within 1 mm of the aim point keeps its rotation, since a line of no length
            // gives no direction.
            if (line.SqrMagnitude() > 1e-6f)
                muzzle.SetRotation(Quaternion::LookRotation(line, transform().up()));
        }
    }
    weapons->LaunchWeapon();
}

void FlightAI::PickTarget(const Vector3& here) {
    engine::SceneObject* best = TargetIndex::Of(world()).Nearest(TargetTags, here, TargetRange, &object());
    if (best == target_.get()) return;
    target_ = best;
    // The body of the target (or of the craft it is part of) gives the lead.
    targetBody_ = best ? best->GetComponentInParent<engine::RigidBody>() : nullptr;
}

void FlightAI::Patrol(FlightSystem& flight, const Vector3& here) {
    if (!hasPatrolPoint_ || (patrolPoint_ - here).SqrMagnitude() < PatrolReach * PatrolReach)
        NewPatrolPoint();
    flight.FollowTarget = true;
    flight.PositionTarget = patrolPoint_;
}

void FlightAI::NewPatrolPoint() {
    const Vector3 r = world().random().InsideUnitSphere();
    // Offsets run along the world axes, whichever way the centre is turned: with the defaults, r =
    // (0.5, -0.4, 0.2) gives (250, -60, 100) from centre_.
    patrolPoint_ = centre_ + Vector3(r.x * PatrolRadius, r.y * PatrolHeight, r.z * PatrolRadius);
    hasPatrolPoint_ = true;
}

void FlightAI::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("TargetTags", TargetTags, "Tags of the objects it attacks");
    f("Center", Center, "Point it fights and patrols around; unset: the scene's first BattleCenter");
    f("TargetRange", TargetRange, "Farthest target it picks or keeps chasing, m");
    f("FireRange", FireRange, "Fires only at targets within this distance, m");
    f("FireAngle", FireAngle, "Fires only with the aim point within this half-angle of the nose, degrees");
    f("ShotSpeed", ShotSpeed, "Speed of its shots, m/s, for leading the target; 0 aims straight at it");
    f("MaxLeadTime", MaxLeadTime, "Longest lead it aims ahead of a moving target, seconds");
    f("RepickInterval", RepickInterval, "Seconds between target picks");
    f("BreakDistance", BreakDistance, "Closer than this to the target it breaks away, m");
    f("BreakTime", BreakTime, "Seconds a break-away lasts before it comes round");
    f("TurnFightAngle", TurnFightAngle, "Target this far off the nose, degrees, counts as a turning fight");
    f("TurnFightTime", TurnFightTime, "Seconds of turning fight before it breaks away");
    f("TurnFightRange", TurnFightRange, "A turning fight counts only within this distance, m");
    f("BoostAngle", BoostAngle, "Speeds up while the aim point is within this many degrees of the nose");
    f("AimGuns", AimGuns, "Swings the launcher's muzzle onto the aim point before firing");
    f("PatrolRadius", PatrolRadius,
      "Horizontal reach of patrol points from the centre, and of a break-away, m");
    f("PatrolHeight", PatrolHeight, "Vertical reach of patrol points from the centre, m");
    f("PatrolReach", PatrolReach, "A patrol point this close counts as reached, m");
}
