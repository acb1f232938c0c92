// Flight model: manual torques with levelling, autopilot steering, and the forward velocity.
#include "game/FlightSystem.h"

#include "engine/physics/RigidBody.h"
#include "engine/settings/Settings.h"
#include "kit/DamageManager.h"
#include "kit/WeaponController.h"
#include "packages/joystick/VirtualAxes.h"

using engine::Quaternion;
using engine::Vector3;

// Each physics step runs one steering method, which turns the craft and hands back its nose
// direction in dir, then sets the velocity from dir and the speed and lets the boost relax.
// Callers act between steps: an AI writes PositionTarget and calls SpeedUp, and the next step uses
// what it left. AxisControl and TurnControl write roll, pitch and yaw, which neither steering
// method reads. OnStart has to come first, since it looks up the axis indices and WeaponControl.
void FlightSystem::OnStart() {
    DamageManage = GetComponent<DamageManager>();
    WeaponControl = GetComponent<WeaponController>();
    mainRot = transform().rotation();
    if (engine::RigidBody* body = GetComponent<engine::RigidBody>()) body->mass = Mess;
    joystick_reverse = world().settings().GetInt("JoystickReverse");
    joystick::VirtualAxes& axes = joystick::VirtualAxes::Of(world());
    axisManevra_ = axes.Id("Manevra");
    axisHorizontal_ = axes.Id("Horizontal");
    axisVertical_ = axes.Id("Vertical");
}

void FlightSystem::OnPhysicsStep() {
    // The body is looked up each step rather than kept: the craft owns it, nothing here does.
    engine::RigidBody* body = GetComponent<engine::RigidBody>();
    // Both steering methods dereference the body without a check of their own and rely on this
    // return. Without a body the boost does not relax either.
    if (!body) return;
    const float dt = world().time().delta();  // the step length inside a physics step
    Vector3 dir;
    if (AutoPilot)
        SteerAutopilot(dt, dir);
    else
        SteerManual(dt, dir);

    const Vector3 wanted = dir * (Speed + MoveSpeed);
    // Setting it outright drops whatever the body picked up since the last step, such as a knock
    // from a collision. The blend keeps part of it: with a 0.02 s step and a damping of 5, a tenth
    // of the gap closes per step.
    if (DirectVelocity)
        body->SetVelocity(wanted);
    else
        body->SetVelocity(Vector3::Lerp(body->velocity(), wanted, dt * DampingVelocity));
    yaw = engine::Mathf::Lerp(yaw, 0.0f, dt);
    // With a 0.02 s step and the defaults, 10 becomes 10 + (50 - 10) * 0.02 = 10.8.
    MoveSpeed = engine::Mathf::Lerp(MoveSpeed, Speed, dt);
}

void FlightSystem::SteerManual(float dt, Vector3& dir) {
    engine::World& w = world();
    engine::RigidBody& body = *GetComponent<engine::RigidBody>();
    // Read again whenever the settings changed, so a change in the settings screen applies at the next
    // step; absent keys read 0, and so does a NaN or infinity (which would otherwise poison the body's
    // motion for good).
    if (const engine::Settings& settings = w.settings(); settings.generation() != sensivityGeneration_) {
        horizontalSensivity_ = settings.GetFiniteFloat("HorizontalSensivity");
        verticalSensivity_ = settings.GetFiniteFloat("VerticalSensivity");
        sensivityGeneration_ = settings.generation();
    }
    const float hs = horizontalSensivity_;
    const float vs = verticalSensivity_;
    // The sign meets the -800 below: a stored 0 gives +800 times the stick, any other value -800,
    // so a stick at 0.5 with a sensitivity of 1 gives a pitch torque of +400 or -400.
    const float sign = joystick_reverse == 0 ? -1.0f : 1.0f;
    const joystick::VirtualAxes& stick = joystick::VirtualAxes::Of(w);
    body.AddRelativeTorque(Vector3(0, 0, hs * stick.Get(axisManevra_) * -800.0f), engine::ForceMode::Force);
    body.AddRelativeTorque(Vector3(0, hs * stick.Get(axisHorizontal_) * 800.0f, 0), engine::ForceMode::Force);
    body.AddRelativeTorque(Vector3(vs * sign * stick.Get(axisVertical_) * -800.0f, 0, 0),
                           engine::ForceMode::Force);

    // Levelling: same heading, no bank, reached at up to 100 degrees per second.
    engine::Transform& t = transform();
    const Vector3 ahead = t.TransformPoint(Vector3(0, 0, 1));
    const Quaternion level = Quaternion::LookRotation(ahead - t.position(), Vector3::up());
    // Caps the levelling at 2 degrees for a 0.02 s step, so without torque a 30 degree bank is
    // gone after 15 steps.
    t.SetRotation(Quaternion::RotateTowards(t.rotation(), level, dt * 100.0f));
    dir = body.rotation() * Vector3::forward();
}

void FlightSystem::SteerAutopilot(float dt, Vector3& dir) {
    engine::RigidBody& body = *GetComponent<engine::RigidBody>();
    if (FollowTarget) {
        engine::Transform& t = transform();
        positionTarget = Vector3::Lerp(positionTarget, PositionTarget, dt * DampingTarget);
        // In the craft's own axes and of unit length, so the tilt added below stays within 2
        // degrees of pitch and 10 of roll a step; an x of 0.6 gives a roll of -6.
        const Vector3 n = t.InverseTransformPoint(positionTarget).Normalized();
        mainRot = Quaternion::LookRotation(positionTarget - t.position(), Vector3::up());
        Quaternion r = Quaternion::Lerp(body.rotation(), mainRot, dt * RotationSpeed * 0.01f);
        // Pitch toward a target above or below, roll by the side it lies on.
        r = r * Quaternion::Euler(n.y * -2.0f, 0.0f, n.x * -10.0f);
        body.SetRotation(r);
    }
    dir = body.rotation() * Vector3::forward();
}

void FlightSystem::AxisControl(engine::Vector2 axis) {
    if (SimpleControl) LimitAxisControl.y = LimitAxisControl.x;
    const float dt = world().time().delta();
    // With the defaults an x of 25 is cut to 10 and doubled by SpeedRoll to 20; a 0.02 s frame
    // then moves roll from 0 to 0.4.
    roll = engine::Mathf::Lerp(
        roll, engine::Mathf::Clamp(axis.x, -LimitAxisControl.x, LimitAxisControl.x) * SpeedRoll, dt);
    pitch = engine::Mathf::Lerp(
        pitch, engine::Mathf::Clamp(axis.y, -LimitAxisControl.y, LimitAxisControl.y) * SpeedPitch * 2.0f, dt);
}

void FlightSystem::TurnControl(float turn) {
    yaw += world().time().delta() * turn * SpeedYaw;
}

void FlightSystem::SpeedUp(float delta) {
    if (delta < 0) return;
    MoveSpeed = engine::Mathf::Lerp(MoveSpeed, SpeedMax, delta * 10.0f * world().time().delta());
}

void FlightSystem::SpeedUp() {
    // Works against the relaxing in OnPhysicsStep, which pulls at a tenth of this rate: called
    // every frame with the defaults, 10 * (60 - m) = m - 50 balances at about 59.1, just short of
    // SpeedMax.
    MoveSpeed = engine::Mathf::Lerp(MoveSpeed, SpeedMax, world().time().delta() * 10.0f);
}

void FlightSystem::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Speed", Speed, "Cruise speed, m/s: the craft flies at Speed plus a boost that relaxes toward it");
    f("SpeedMax", SpeedMax, "The boost's ceiling while speeding up, m/s");
    f("RotationSpeed", RotationSpeed,
      "Autopilot turn rate: the heading blends by step time * RotationSpeed * 0.01");
    f("SpeedPitch", SpeedPitch,
      "Scales the recorded pitch demand of AxisControl; the flight does not steer by it");
    f("SpeedRoll", SpeedRoll,
      "Scales the recorded roll demand of AxisControl; the flight does not steer by it");
    f("SpeedYaw", SpeedYaw, "Scales the recorded yaw demand of TurnControl; the flight does not steer by it");
    f("DampingTarget", DampingTarget,
      "Autopilot smoothing of the target point: it blends by step time * this");
    f("AutoPilot", AutoPilot, "Steers toward PositionTarget (the AI) instead of the stick");
    f("LimitAxisControl", LimitAxisControl, "Limits of the recorded stick demand: x for roll, y for pitch");
    f("FixedX", FixedX, "Axis lock declared for the editor; nothing reads it");
    f("FixedY", FixedY, "Axis lock declared for the editor; nothing reads it");
    f("FixedZ", FixedZ, "Axis lock declared for the editor; nothing reads it");
    f("Mess", Mess, "Mass given to the rigid body on start, kg (spelt so in content)");
    f("DirectVelocity", DirectVelocity, "Sets the velocity outright each step; false: blends toward it");
    f("DampingVelocity", DampingVelocity,
      "Blend rate toward the wanted velocity without DirectVelocity, per second");
}
