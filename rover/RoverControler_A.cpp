// The axle-by-axle rover drive.
#include "rover/RoverControler_A.h"

#include "engine/input/Input.h"

void RoverControler_A::OnCreate() {
    world().time().timeScale = 2;
}

void RoverControler_A::OnPhysicsStep() {
    engine::Input& input = world().input();
    // A negative axis value reverses the drive: maxMotorTorque 400 at -0.5 gives -200.
    const float motor = maxMotorTorque * input.GetAxis("Vertical");
    const float steering = maxSteeringAngle * input.GetAxis("Horizontal");
    // The brake is settled before the axle loop below. It is put on again in every step while
    // Space is held, so a change to brakeTorque takes effect at once.
    if (input.GetKey(engine::Key::Space)) {
        Brake();
    } else if (_braking) {
        // Only what the brake put on comes off: a torque other code set since stays.
        _braking = false;
        for (AxleInfo& axle : axleInfos) {
            if (axle.motor) continue;
            // The exact comparison works because Brake stored this very value. If the brake set
            // 400 and other code has since set 150, the 150 stays. Changing brakeTorque between
            // the last braked step and the release would leave the old torque on the wheel.
            if (axle.leftWheel->brakeTorque == brakeTorque) axle.leftWheel->brakeTorque = 0;
            if (axle.rightWheel->brakeTorque == brakeTorque) axle.rightWheel->brakeTorque = 0;
        }
    }
    for (AxleInfo& axle : axleInfos) {
        if (axle.steering) {
            axle.leftWheel->steerAngle = steering;
            axle.rightWheel->steerAngle = steering;
        }
        // Written in every step, so a brake torque that other code puts on a driven wheel lasts
        // only until this step, and the motor torque falls to 0 as soon as the axis does.
        if (axle.motor) {
            axle.leftWheel->brakeTorque = 0;
            axle.rightWheel->brakeTorque = 0;
            axle.leftWheel->motorTorque = motor;
            axle.rightWheel->motorTorque = motor;
        }
        ApplyLocalPositionToVisuals(*axle.leftWheel);
        ApplyLocalPositionToVisuals(*axle.rightWheel);
    }
}

// Driven axles are passed over here as in the release loop above; the two conditions must match,
// or a wheel could keep its brake. _braking tells the first step without Space that there is
// torque to take off.
void RoverControler_A::Brake() {
    _braking = true;
    for (AxleInfo& axle : axleInfos) {
        if (axle.motor) continue;
        axle.leftWheel->brakeTorque = brakeTorque;
        axle.rightWheel->brakeTorque = brakeTorque;
    }
}

// Only the first child is moved, so the mesh must be child 0 of the collider's object; a wheel
// without children is left alone. The pose is set in world space, so the mesh follows the wheel
// while the collider's own transform stays put.
void RoverControler_A::ApplyLocalPositionToVisuals(engine::WheelCollider& collider) {
    engine::Transform& t = collider.transform();
    if (t.childCount() == 0) return;
    engine::Transform& visual = *t.GetChild(0);
    engine::Vector3 position;
    engine::Quaternion rotation;
    collider.GetWorldPose(position, rotation);
    visual.SetPosition(position);
    visual.SetRotation(rotation);
}

void RoverControler_A::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("axleInfos", axleInfos, "The axles, processed in this order");
    f("maxMotorTorque", maxMotorTorque, "Motor torque on driven axles at full \"Vertical\", N m");
    f("maxSteeringAngle", maxSteeringAngle, "Steering angle at full \"Horizontal\", degrees");
    f("brakeTorque", brakeTorque, "Brake torque on the axles that are not driven while Space is held, N m");
}
