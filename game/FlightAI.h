// The AI pilot of a craft: puts its FlightSystem on autopilot and fights around the mission's BattleCenter.
//
// Every frame it attacks, breaks away or patrols:
// - attack: the nearest object carrying one of TargetTags within TargetRange (picked again every
//   RepickInterval seconds, not every frame). It steers at a point ahead of the target by the target's
//   velocity times the shot's flight time, speeds up while that point is near its nose, and fires the
//   craft's weapon controller while the point lies within FireAngle degrees of the nose and within
//   FireRange, its guns swung onto the point.
// - break away: closer than BreakDistance, or stuck in a turning circle with the target far off the nose,
//   it flies on along its nose for BreakTime seconds and then comes round for a new pass.
// - patrol: random points within PatrolRadius (PatrolHeight vertically) of the battle centre's world
//   position, a new one whenever the craft comes within PatrolReach of the current one.
// Per-frame work touches only cached references; targets are picked through the shared TargetIndex, and
// only on a re-pick.
#pragma once
#include <string>
#include <vector>

#include "engine/Engine.h"

class BattleCenter;
class FlightSystem;
namespace engine {
class RigidBody;
}

class FlightAI : public engine::Behaviour {
    KOSMARA_COMPONENT(FlightAI, engine::Behaviour)

    // What it attacks.
    std::vector<std::string> TargetTags{"Player"};
    // The point it fights around; the first BattleCenter of the scene when unset on start.
    engine::Ref<BattleCenter> Center;
    float TargetRange = 2000;
    float FireRange = 700;
    float FireAngle = 8;  // half-angle of the firing cone, degrees
    // Speed of the craft's shots, for the lead; 0 aims straight at the target.
    float ShotSpeed = 600;
    float MaxLeadTime = 1.5f;
    float RepickInterval = 0.5f;
    // Closer than BreakDistance, or circling within TurnFightRange with the target more than
    // TurnFightAngle degrees off the nose for TurnFightTime seconds, it breaks away along its nose for
    // BreakTime seconds, then comes round.
    float BreakDistance = 60;
    float BreakTime = 3;
    float TurnFightAngle = 90;
    float TurnFightTime = 4;
    float TurnFightRange = 400;
    // It speeds up while the aim point lies within this many degrees of the nose; further off it lets
    // its speed relax, which tightens its turn.
    float BoostAngle = 60;
    // Swing the current launcher's muzzle onto the aim point before firing (within the firing cone).
    bool AimGuns = true;
    float PatrolRadius = 500;
    float PatrolHeight = 150;
    float PatrolReach = 80;

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    // The current target, or null while patrolling.
    engine::SceneObject* target() const { return target_.get(); }
    bool attacking() const { return attacking_; }
    const engine::Vector3& patrolPoint() const { return patrolPoint_; }
    const engine::Vector3& centre() const { return centre_; }
    // Game time of the next target pick.
    double nextPickTime() const { return nextPick_; }

    void Fields(engine::FieldVisitor& f) override;

private:
    void PickTarget(const engine::Vector3& here);
    void Patrol(FlightSystem& flight, const engine::Vector3& here);
    void NewPatrolPoint();
    void Fire(FlightSystem& flight, const engine::Vector3& aim);

    engine::Ref<FlightSystem> flight_;
    engine::Ref<engine::SceneObject> target_;
    engine::Ref<engine::RigidBody> targetBody_;
    engine::Vector3 centre_;
    engine::Vector3 patrolPoint_;
    bool hasPatrolPoint_ = false;
    bool attacking_ = false;
    double nextPick_ = 0;
    double breakUntil_ = -1;
    float turnFight_ = 0;  // seconds the target has stayed far off the nose
};
