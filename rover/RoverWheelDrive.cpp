// The self-configuring rover drive.
#include "rover/RoverWheelDrive.h"

#include "engine/input/Input.h"

void RoverWheelDrive::OnCreate() {
    world().time().timeScale = 2;
}

void RoverWheelDrive::OnStart() {
    // Emptied first so that a repeated start cannot list a wheel twice.
    wheels.clear();
    for (engine::WheelCollider* w : object().GetComponentsInChildren<engine::WheelCollider>())
        wheels.emplace_back(w);
    // Without a template the wheels are already listed and still steer and drive; only the visuals
    // are left out.
    if (!wheelShape) return;
    for (engine::Ref<engine::WheelCollider>& w : wheels) {
        const engine::Transform& shape = wheelShape->transform();
        engine::SceneObject* copy = world().Instantiate(wheelShape.get(), shape.position(), shape.rotation());
        if (copy) copy->transform().SetParent(&w->transform(), true);
    }
}

void RoverWheelDrive::OnUpdate() {
    engine::Input& input = world().input();
    steer = steerMax * input.GetAxis("Horizontal");
    motor = motorMax * input.GetAxis("Vertical");
    for (engine::Ref<engine::WheelCollider>& ref : wheels) {
        engine::WheelCollider& w = *ref;
        const float z = w.transform().localPosition().z;
        // Each wheel gets at most one of the two values. With the default limits, half left (-0.5)
        // gives a wheel at z = 1.2 an angle of -15 degrees, and full throttle gives one at z =
        // -1.2 a torque of 300. The other value is not written, so it stays as it was.
        if (z > 0) w.steerAngle = steer;
        if (z < 0) w.motorTorque = motor;
        if (!wheelShape) continue;
        engine::Transform& t = w.transform();
        // A wheel whose copy could not be made may have no child, and GetChild(0) needs one.
        if (t.childCount() == 0) continue;
        engine::Vector3 position;
        engine::Quaternion rotation;
        // The pose is applied to the child in world space, leaving the wheel's own transform,
        // whose local z selects its role above, untouched.
        w.GetWorldPose(position, rotation);
        engine::Transform& visual = *t.GetChild(0);
        visual.SetPosition(position);
        visual.SetRotation(rotation);
    }
}

void RoverWheelDrive::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("steerMax", steerMax, "Steering angle at full \"Horizontal\", degrees");
    f("motorMax", motorMax, "Motor torque at full \"Vertical\", N m");
    f("wheelShape", wheelShape, "Template copied onto every wheel on start; optional");
}
