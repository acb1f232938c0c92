// The fighter's controller: swings the wings, opens and closes the canopy and lowers and raises the gear
// with tweens (three independent animations with a running flag each), and every frame fades the
// afterburner flames' start lifetime and the engine pitch toward the afterburner's state.
//
// A caller writes corvaneAnimSwitch and calls the matching start operation while that animation's
// flag is 0: 0 wings back, 1 wings out (CorvaneWingAnimStart), 2 canopy closes, 3 opens
// (CorvaneCockpitAnimStart), 4 gear back, 5 gear out (CorvaneGearAnimStart). A start operation sets its
// flag before it looks at the selector, so with another value the flag stays 1. Rotation 0 is the
// wings-back, canopy-closed, gear-back posture; the out variants turn by the angle from where the parts
// are. No reference is tested: a missing one stops the operation with a null-reference error.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class Corvane_SwitchEngine_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Corvane_SwitchEngine_01, engine::Behaviour)

    engine::Ref<engine::SceneObject> wingLeft;
    engine::Ref<engine::SceneObject> wingRight;
    engine::Ref<engine::AudioClip> wingSound;
    float wingMoveAngle = 90;
    float wingMoveTime = 6;
    engine::Ref<engine::SceneObject> cockpitGlass;
    float cockpitMoveAngle = 90;
    float cockpitMoveTime = 6;
    engine::Ref<engine::AudioClip> cockpitSound;
    engine::Ref<engine::SceneObject> gearA;
    engine::Ref<engine::SceneObject> gearB;
    engine::Ref<engine::SceneObject> gearC;
    float gearMoveAngle = 90;
    float gearMoveTime = 6;
    engine::Ref<engine::AudioClip> gearSound;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerA;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerB;
    engine::Ref<engine::AudioClip> reactorAfterburnerASound;  // the audio source's own clip
    // Flame start lifetime aimed at while the afterburner is on (spelt so in content).
    float reactorAfterburnerStrengh = 60;
    int32_t corvaneAnimSwitch = 0;
    int32_t corvaneAnimARunning = 0;  // wings
    int32_t corvaneAnimBRunning = 0;  // canopy
    int32_t corvaneAnimCRunning = 0;  // gear
    int32_t corvaneAfterburnerOn = 0;
    int32_t corvaneEngineOn = 0;  // follows corvaneAfterburnerOn when the keys switch it; nothing reads it

    void CorvaneWingAnimStart();
    void CorvaneCockpitAnimStart();
    void CorvaneGearAnimStart();

protected:
    void OnEnable() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void CorvaneWingAnimEnd();
    void CorvaneCockpitAnimEnd();
    void CorvaneGearAnimEnd();
    void CorvaneReactorSoundPitch(float pitch, float speed);
    void PlayOnce(const engine::Ref<engine::AudioClip>& clip);

    float ParticleAfterburnerDeath = 0;            // current flame start lifetime
    engine::Ref<engine::AudioSource> audioSource;  // found when first enabled
    float EngineSoundPitch = 1;
    bool enabledOnce_ = false;
};
