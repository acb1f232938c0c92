// Gives its rigid body one spin on its first frame: the torques -forward, -right and -up x torque (the
// object's axes), in that order, carried into the next physics step.
//
// It also sets the engine's global time scale to 1.5 and never sets it back.
#pragma once
#include "engine/Engine.h"

namespace engine {
class RigidBody;
}

class PhysicAddTorqueAtStart : public engine::Behaviour {
    KOSMARA_COMPONENT(PhysicAddTorqueAtStart, engine::Behaviour)

    float torque = 0;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

private:
    engine::Ref<engine::RigidBody> rb;
};
