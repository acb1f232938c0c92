// One spin at the start.
#include "props/PhysicAddTorqueAtStart.h"

#include "engine/physics/RigidBody.h"

void PhysicAddTorqueAtStart::OnStart() {
    rb = GetComponent<engine::RigidBody>();
    world().time().timeScale = 1.5f;
    const engine::Transform& t = transform();
    engine::RigidBody& body = *rb;
    // The three torques add up to one about the diagonal of the object's negative axes, about 1.73
    // times as strong as each: torque 10 gives roughly 17.3. The axes are those the object has at
    // this moment.
    body.AddTorque(-t.forward() * torque, engine::ForceMode::Force);
    body.AddTorque(-t.right() * torque, engine::ForceMode::Force);
    body.AddTorque(-t.up() * torque, engine::ForceMode::Force);
}

void PhysicAddTorqueAtStart::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("torque", torque, "Torque about each of the object's -x, -y and -z axes for its first step, N m");
}
