// The flight model of every armed craft: each physics step it turns the craft and sets its rigid body's
// velocity so that it always flies forward along its nose.
//
// Two steering paths, chosen every step by AutoPilot:
// - manual (the player's craft): torques from the joystick package's virtual axes "Manevra" (roll),
//   "Horizontal" (yaw) and "Vertical" (pitch), scaled by the stored sensitivities, which are read every
//   step; the stored "JoystickReverse" is read once on start. A levelling rule pulls the craft back
//   toward wings level at up to 100 degrees per second.
// - autopilot (AI craft): the AI writes FollowTarget and PositionTarget and calls SpeedUp(); the craft
//   turns toward a damped copy of the target point and banks into the turn.
// On both paths the speed is Speed + MoveSpeed; MoveSpeed relaxes toward Speed every step unless
// SpeedUp pushes it toward SpeedMax. With the defaults a craft starts at 60, settles at 100 and,
// sped up, heads for 110 units per second.
#pragma once
#include "engine/Engine.h"

class DamageManager;
class WeaponController;

class FlightSystem : public engine::Behaviour {
    KOSMARA_COMPONENT(FlightSystem, engine::Behaviour)

    float Speed = 50;
    float SpeedMax = 60;
    // Autopilot turn rate: the rotation blend per step is step time * RotationSpeed * 0.01.
    float RotationSpeed = 50;
    float SpeedPitch = 1;
    float SpeedRoll = 2;
    float SpeedYaw = 1;
    // Autopilot smoothing of the target point: blend per step is step time * DampingTarget.
    float DampingTarget = 10;
    bool AutoPilot = false;

private:
    float MoveSpeed = 10;

public:
    // Copies the roll limit into the pitch limit in AxisControl; written every frame by PlayerController.
    bool SimpleControl = false;
    // Autopilot: turn toward the target point while set.
    bool FollowTarget = false;
    engine::Vector3 PositionTarget;
    engine::Ref<DamageManager> DamageManage;
    engine::Ref<WeaponController> WeaponControl;

private:
    engine::Vector3 positionTarget;  // the damped copy of PositionTarget actually steered to
    engine::Quaternion mainRot;      // autopilot heading toward positionTarget

public:
    // Recorded demands: AxisControl and TurnControl write them; the physics step only lets yaw decay.
    float roll = 0;
    float pitch = 0;
    float yaw = 0;
    // x: limit of the roll input, y: limit of the pitch input.
    engine::Vector2 LimitAxisControl{10, 80};
    // Declared axis locks; nothing reads them.
    bool FixedX = false;
    bool FixedY = false;
    bool FixedZ = false;
    // Mass given to the rigid body on start (spelt so in content).
    float Mess = 30;
    // True: the velocity is set outright each step; false: blended toward it at DampingVelocity.
    bool DirectVelocity = true;
    float DampingVelocity = 5;

private:
    int joystick_reverse = 0;  // "JoystickReverse", read once on start
    // Joystick axis indices, looked up once so a step reads them without a name lookup.
    int axisManevra_ = -1;
    int axisHorizontal_ = -1;
    int axisVertical_ = -1;
    // "HorizontalSensivity" and "VerticalSensivity" as last read, and the settings generation they
    // were read at: a step looks them up again only after the settings changed.
    float horizontalSensivity_ = 0;
    float verticalSensivity_ = 0;
    uint64_t sensivityGeneration_ = ~uint64_t{0};

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

public:
    // Records roll and pitch demands from a stick position (limits from LimitAxisControl).
    void AxisControl(engine::Vector2 axis);
    // Records a yaw demand.
    void TurnControl(float turn);
    // Pushes MoveSpeed toward SpeedMax by delta * 10 * frame time; a negative delta does nothing.
    void SpeedUp(float delta);
    // Pushes MoveSpeed toward SpeedMax by frame time * 10 (the AI calls it while attacking).
    void SpeedUp();

    float moveSpeed() const { return MoveSpeed; }
    const engine::Vector3& dampedTarget() const { return positionTarget; }
    int joystickReverse() const { return joystick_reverse; }

    void Fields(engine::FieldVisitor& f) override;

private:
    void SteerManual(float dt, engine::Vector3& dir);
    void SteerAutopilot(float dt, engine::Vector3& dir);
};
