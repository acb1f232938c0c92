// Hover flight: the per-frame stick and lift input, and the lift, move and tilt of each physics step.
#include "craft/Halvern_Joystick_01.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

using engine::Key;
using engine::Mathf;
using engine::Vector3;

void Halvern_Joystick_01::OnUpdate() {
    const engine::Input& input = world().input();
    const float dtf = world().time().fixedDelta();
    // Without input each stick value steps toward 0 by one fixed step, so it ends within a step of 0.
    float sy = hMove.y > 0 ? -dtf : (hMove.y < 0 ? dtf : 0);
    float sx = hMove.x > 0 ? -dtf : (hMove.x < 0 ? dtf : 0);

    EngineForce = Mathf::Max(0.0f, EngineForce + 2 * input.GetAxis("Mouse ScrollWheel"));
    if (input.GetKey(Key::LeftShift)) EngineForce += MoveUpForce;
    if (input.GetKey(Key::LeftControl)) {
        EngineForce -= MoveDownForce;
        if (EngineForce < 0) EngineForce = 0;
    }

    const float v = 5 * input.GetAxis("Vertical");
    if (v != 0) sy = v * dtf;
    const float h = 5 * input.GetAxis("Horizontal");
    if (h != 0) sx = h * dtf;

    if (input.GetKey(Key::Z)) sy = dtf;
    if (input.GetKey(Key::S)) sy = -dtf;
    // The keys' own yaw torque is added here, once per frame, not in the physics step.
    if (input.GetKey(Key::Q)) {
        sx = -dtf;
        HalvernModel->AddRelativeTorque(
            Vector3(0, -(turnForcePercent - Mathf::Abs(hMove.y)) * HalvernModel->mass, 0));
    }
    if (input.GetKey(Key::D)) {
        sx = dtf;
        HalvernModel->AddRelativeTorque(
            Vector3(0, (turnForcePercent - Mathf::Abs(hMove.y)) * HalvernModel->mass, 0));
    }

    hMove.x = Mathf::Clamp(hMove.x + sx, -1.0f, 1.0f);
    hMove.y = Mathf::Clamp(hMove.y + sy, -1.0f, 1.0f);
}

void Halvern_Joystick_01::OnPhysicsStep() {
    LiftProcess();
    MoveProcess();
    TiltProcess();
}

void Halvern_Joystick_01::LiftProcess() {
    const float k = Mathf::Clamp(HalvernModel->position().y / EffectiveHeight, 0.0f, 1.0f);
    const float lift = Mathf::Lerp(0, EngineForce, 1 - k);
    HalvernModel->AddRelativeForce(Vector3(0, lift * HalvernModel->mass, 0));
}

void Halvern_Joystick_01::MoveProcess() {
    const float dtf = world().time().fixedDelta();
    // Standing or backing the turn is the stick's x; pushed fully forward it is x * (percent - 1).
    const float turn = Mathf::Lerp(hMove.x, hMove.x * (turnTiltForcePercent - Mathf::Abs(hMove.y)),
                                   Mathf::Max(0.0f, hMove.y));
    hTurn = Mathf::Lerp(hTurn, TurnForce * turn, dtf * TurnForce);
    HalvernModel->AddRelativeTorque(Vector3(0, hTurn * HalvernModel->mass, 0));
    HalvernModel->AddRelativeForce(Vector3(0, 0, hMove.y * HalvernModel->mass * ForwardForce));
}

// Pitch and roll are set outright each step; the yaw stays the physics' own.
void Halvern_Joystick_01::TiltProcess() {
    const float dt = world().time().delta();  // the fixed step inside a physics step
    hTilt.x = Mathf::Lerp(hTilt.x, hMove.x * TurnTiltForce, dt);
    hTilt.y = Mathf::Lerp(hTilt.y, hMove.y * ForwardTiltForce, dt);
    engine::Transform& t = HalvernModel->transform();
    t.SetLocalRotation(engine::Quaternion::Euler(hTilt.y, t.localEulerAngles().y, -hTilt.x));
}

void Halvern_Joystick_01::OnContactBegin(const engine::Contact&) {
    IsOnGround = true;
}

void Halvern_Joystick_01::OnContactEnd(const engine::Contact&) {
    IsOnGround = false;
}

void Halvern_Joystick_01::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("HalvernModel", HalvernModel,
      "The ship's rigid body: all forces go to it, and its transform is tilted");
    f("IsOnGround", IsOnGround, "True from the start of a contact to its end; nothing reads it");
    f("EngineForce", EngineForce,
      "Lift acceleration at height 0, set by the keys and the wheel; never below 0");
    f("MoveUpForce", MoveUpForce, "Added to EngineForce in each frame Left Shift is held");
    f("MoveDownForce", MoveDownForce, "Taken from EngineForce in each frame Left Control is held");
    f("TurnForce", TurnForce, "Yaw torque scale, and the rate the turn follows the stick");
    f("ForwardForce", ForwardForce, "Forward acceleration at full stick, m/s^2");
    f("ForwardTiltForce", ForwardTiltForce, "Pitch at full forward stick, degrees");
    f("TurnTiltForce", TurnTiltForce, "Roll at full turn stick, degrees");
    f("EffectiveHeight", EffectiveHeight, "Height at which the lift has faded to 0, m");
    f("turnTiltForcePercent", turnTiltForcePercent,
      "Scales the turn toward x * (this - 1) as the stick goes fully forward");
    f("turnForcePercent", turnForcePercent, "Strength of the Q and D keys' own yaw torque");
}
