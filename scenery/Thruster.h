// An engine nozzle on a spaceship: while started it pushes the parent's rigid body in every physics
// step, shows its flame (particle emission on), lights up by the flame's particle count and fades its
// looping engine sound in; while stopped the emission is off and the sound fades out and is muted.
//
// The thruster's object carries the flame's particle system, its light and the engine sound's audio
// source; it is a direct child of the ship's rigid body.
#pragma once
#include "engine/Engine.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"

namespace Vantrel::Kosmara {

class Thruster : public engine::Behaviour {
    KOSMARA_COMPONENT(Thruster, engine::Behaviour)

    // Added every physics step while active, as a continuous force (so the body's mass matters).
    float thrusterForce = 10000;
    // true: along the thruster's own up at its position (turns the body when off-centre); false: along the
    // body's own forward axis through its centre of mass.
    bool addForceAtPosition = false;
    float soundEffectVolume = 1;

    void StartThruster() { _isActive = true; }
    void StopThruster() { _isActive = false; }
    bool isActive() const { return _isActive; }

protected:
    // Caches the body, light and flame, and starts the engine sound looping, muted.
    void OnStart() override;
    // Light from the flame, the sound ramp and the emission switch.
    void OnUpdate() override;
    // The push.
    void OnPhysicsStep() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    bool _isActive = false;
    engine::Ref<engine::Transform> _cacheTransform;
    engine::Ref<engine::RigidBody> _cacheParentRigidbody;
    engine::Ref<engine::Light> _cacheLight;
    engine::Ref<engine::ParticleSystem> _cacheParticleSystem;
};

}  // namespace Vantrel::Kosmara
