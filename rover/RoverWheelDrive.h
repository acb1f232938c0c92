// A self-configuring rover drive: finds every wheel collider of the rover before its first frame,
// gives each a wheel mesh copied from wheelShape, and each frame steers the wheels mounted ahead of
// their parent's origin and drives those behind it.
//
// Before the first frame: `wheels` := all wheel colliders of the rover's object and its descendants;
// with wheelShape set, each wheel gets a copy (at the template's own position and rotation, then made
// the wheel's child keeping that world placement). Each frame: steer := steerMax * "Horizontal",
// motor := motorMax * "Vertical"; a wheel whose local z is above 0 takes the steering angle, one below
// 0 the motor torque (a wheel at exactly 0 neither); with wheelShape set the wheel's first child is put
// at the wheel's pose. It never touches brake torque.
//
// Creating it sets the world's time scale to 2, for good: all game time in its scene runs twice as fast.
#pragma once
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/WheelCollider.h"

class RoverWheelDrive : public engine::Behaviour {
    KOSMARA_COMPONENT(RoverWheelDrive, engine::Behaviour)

private:
    std::vector<engine::Ref<engine::WheelCollider>> wheels;

public:
    float steerMax = 30;   // degrees at full "Horizontal"
    float motorMax = 300;  // at full "Vertical"
    engine::Ref<engine::SceneObject> wheelShape;

private:
    float steer = 0;  // last computed
    float motor = 0;

public:
    const std::vector<engine::Ref<engine::WheelCollider>>& foundWheels() const { return wheels; }
    float lastSteer() const { return steer; }
    float lastMotor() const { return motor; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};
