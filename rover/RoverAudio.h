// Sets the rover's engine sound pitch from its forward speed each physics step: |forward speed| *
// SpeedToRevs, held between 0.5 and 1.5 (so reversing sounds like driving forward as fast).
#pragma once
#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/RigidBody.h"

class RoverAudio : public engine::Behaviour {
    KOSMARA_COMPONENT(RoverAudio, engine::Behaviour)

    engine::Ref<engine::AudioSource> jetSound;  // the looping engine sound

private:
    float jetPitch = 0;  // not used
    static constexpr float LowPitch = 0.5f;
    static constexpr float HighPitch = 1.5f;

public:
    float SpeedToRevs = 0.1f;  // pitch per unit of forward speed (units per second)

private:
    engine::Ref<engine::RigidBody> carRigidbody;  // the rover's body, from its own object

public:
    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnCreate() override;
    void OnPhysicsStep() override;
};
