// Drives a rover axle by axle each physics step from the "Vertical" and "Horizontal" axes, and puts
// each wheel's mesh (its wheel collider's first child) where the wheel collider says the wheel is.
//
// Each step: motor := maxMotorTorque * Vertical, steering := maxSteeringAngle * Horizontal. While Space
// is held, Brake() puts brakeTorque on both wheels of every axle that is not driven; in the first step
// without Space those of them that still hold the brake's torque go back to 0 (a torque other code set
// stays). Then, axle by axle in list order: a steering axle
// takes the steering angle; a driven axle has its brake torque set to 0 and takes the motor torque
// (so Space never brakes a driven axle); and both wheel meshes are placed. An axle with an unset
// wheel reports the empty reference as an error and the rest of that step is skipped.
//
// Creating it sets the world's time scale to 2, for good: all game time in its scene runs twice as fast.
#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/WheelCollider.h"
#include "rover/AxleInfo.h"

// Spelt so in content.
class RoverControler_A : public engine::Behaviour {
    KOSMARA_COMPONENT(RoverControler_A, engine::Behaviour)

    std::vector<AxleInfo> axleInfos;  // processed in this order
    float maxMotorTorque = 0;         // at full "Vertical"
    float maxSteeringAngle = 0;       // degrees at full "Horizontal"
    float brakeTorque = 0;            // on the axles that are not driven, while Space is held

    // Puts the wheel collider's first child (if it has one) at the wheel's pose: suspension
    // compression, steering and spin included.
    void ApplyLocalPositionToVisuals(engine::WheelCollider& collider);

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;

private:
    void Brake();

    bool _braking = false;  // the brake's torque is on the undriven wheels (to take off on release)
};
