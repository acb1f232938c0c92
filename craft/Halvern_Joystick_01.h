// Hover flight for the heavy ship: a virtual stick (turn, forward) and an engine lift value driven by
// mouse and keyboard (AZERTY: Z forward, S back, Q left, D right; Left Shift and Left Control or the
// wheel raise and lower the lift), turned into forces on the ship's rigid body every physics step.
//
// Every frame the stick moves by the fixed physics step (not the frame time): back toward the centre
// without input, by 5 steps per frame from the "Vertical" and "Horizontal" axes, or by one step from
// Z/S and Q/D (S and D win); Q and D also add a yaw torque in that frame. Every physics step: a lift
// that fades out toward EffectiveHeight, a yaw torque that follows the stick (weaker at full forward),
// a forward force, and pitch and roll set directly on the ship's rotation from a smoothed tilt, so only
// the yaw is left to the physics. Forces and torques are in the ship's frame and scaled by its mass.
#pragma once
#include "engine/Engine.h"

namespace engine {
class RigidBody;
struct Contact;
}  // namespace engine

class Halvern_Joystick_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Halvern_Joystick_01, engine::Behaviour)

    // The ship: all forces go to it and its transform is tilted. Not tested: unset, every step stops
    // at its first use with a null-reference error.
    engine::Ref<engine::RigidBody> HalvernModel;

private:
    engine::Vector2 hMove;  // the stick: x turn (left -1, right +1), y forward (back -1, forward +1)
    engine::Vector2 hTilt;  // smoothed tilt in degrees: x drives the roll, y the pitch
    float hTurn = 0;        // smoothed yaw torque per unit mass

public:
    // True from the start of a collision contact to its end; nothing reads it.
    bool IsOnGround = true;
    // Lift acceleration at height 0; never below 0.
    float EngineForce = 0;
    float MoveUpForce = 2.5f;    // added in each frame Left Shift is held
    float MoveDownForce = 2.8f;  // taken in each frame Left Control is held
    // Yaw torque scale, and the rate at which hTurn follows its target.
    float TurnForce = 6;
    float ForwardForce = 30;
    float ForwardTiltForce = 20;  // pitch in degrees at full forward stick
    float TurnTiltForce = 30;     // roll in degrees at full turn stick
    float EffectiveHeight = 100;  // world height where the lift has faded to 0
    // The stick's turn is scaled toward x * (turnTiltForcePercent - 1) as the stick goes fully forward.
    float turnTiltForcePercent = 1.5f;
    // Strength of the Q and D keys' own yaw torque.
    float turnForcePercent = 1.3f;

    engine::Vector2 move() const { return hMove; }
    engine::Vector2 tilt() const { return hTilt; }
    float turn() const { return hTurn; }

protected:
    void OnUpdate() override;
    void OnPhysicsStep() override;
    void OnContactBegin(const engine::Contact& contact) override;
    void OnContactEnd(const engine::Contact& contact) override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void LiftProcess();
    void MoveProcess();
    void TiltProcess();
};
