// Backward push of a rigid body.
#include "props/PhysicAddForce.h"

#include "engine/input/Input.h"
#include "engine/physics/RigidBody.h"

void PhysicAddForce::OnStart() {
    rb = GetComponent<engine::RigidBody>();
    world().time().timeScale = 2;
}

void PhysicAddForce::OnPhysicsStep() {
    const engine::Input& input = world().input();
    // Button 0 is the left one and 1 the right. The state is read afresh in every physics step, so
    // the push ends with the first step after the button is released.
    const bool push = theButton == WhatButton::None ||
                      (theButton == WhatButton::Left && input.GetMouseButton(0)) ||
                      (theButton == WhatButton::Right && input.GetMouseButton(1));
    if (!push) return;
    const engine::Vector3 forward = transform().forward();
    engine::RigidBody& body = *rb;
    // The two modes differ: the acceleration ignores mass, so hoverForce 10 gives 10 m/s^2 to a
    // light or a heavy body, while the torque works against the body's inertia and spins a heavier
    // one more slowly.
    body.AddForce(-forward * hoverForce, engine::ForceMode::Acceleration);
    body.AddTorque(-forward * torque, engine::ForceMode::Force);
}

void PhysicAddForce::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("hoverForce", hoverForce, "Acceleration pushed along the object's -forward each step, m/s^2");
    f("torque", torque, "Torque about the object's -forward each step, N m");
    f("theButton", theButton, "Pushes while the Left or Right mouse button is held, or always (None)");
}
