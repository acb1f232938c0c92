// The heavy ship's mode controller: tween choreographies of its reactor supports, units and flaps
// between landing, cruise and brake mode, the reactor particles and engine pitch of the current mode
// every frame, and one hangar door.
//
// A caller (the keyboard driver, a UI button) writes halvernReactorAnimSwitch (0 landing, 1 cruise,
// 2 brake) and calls HalvernReactorAnimStart while halvernReactorAnimRunning is 0, and enters brake
// only when halvernReactorPreviousAnim is 1 (a completed cruise). The running flag goes back to 0 when
// the left forward unit's tween ends, which can be before the delayed flaps have stopped: a new mode
// started then takes their tweens over. The door works the same way with halvernHangarAnimASwitch
// (1 open, 0 closed), halvernHangarAnimARunning and HalvernHangarAnimAStart.
//
// Every part turns about its own x axis and rests at local rotation 0 in the landing posture. No
// reference is tested: a missing part, clip, particle system or audio source stops the operation that
// uses it with a null-reference error in the log.
#pragma once
#include <array>
#include <cstdint>

#include "engine/Engine.h"
#include "packages/tween/Ease.h"
#include "packages/tween/TweenHandle.h"

namespace engine {
class AudioClip;
class AudioSource;
class ParticleSystem;
}  // namespace engine

class Halvern_SwitchEngine_01 : public engine::Behaviour {
    KOSMARA_COMPONENT(Halvern_SwitchEngine_01, engine::Behaviour)

    engine::Ref<engine::SceneObject> reactorSupportLeft;
    engine::Ref<engine::SceneObject> reactorSupportRight;
    engine::Ref<engine::AudioClip> shipReactorSoundOn;   // cruise starts
    engine::Ref<engine::AudioClip> shipReactorSoundOff;  // landing or brake starts
    engine::Ref<engine::AudioClip> shipEngineSound;      // the audio source's own clip
    // Swing angle A of the supports and of the four reactor units.
    float reactorSupportMoveAngle = 35;
    float reactorSupportMoveTime = 6;
    engine::Ref<engine::SceneObject> reactorLeftForward;
    engine::Ref<engine::SceneObject> reactorLeftBackward;
    float reactorLeftMoveTime = 6;
    engine::Ref<engine::SceneObject> reactorRightForward;
    engine::Ref<engine::SceneObject> reactorRightBackward;
    float reactorRightMoveTime = 6;
    engine::Ref<engine::SceneObject> reactorLeftForwardFlapA;
    engine::Ref<engine::SceneObject> reactorLeftForwardFlapB;
    engine::Ref<engine::SceneObject> reactorLeftForwardFlapC;
    engine::Ref<engine::SceneObject> reactorLeftForwardFlapD;
    engine::Ref<engine::SceneObject> reactorLeftBackwardFlapA;
    engine::Ref<engine::SceneObject> reactorLeftBackwardFlapB;
    engine::Ref<engine::SceneObject> reactorLeftBackwardFlapC;
    engine::Ref<engine::SceneObject> reactorLeftBackwardFlapD;
    float reactorLeftFlapMoveTime = 6;
    engine::Ref<engine::SceneObject> reactorRightForwardFlapA;
    engine::Ref<engine::SceneObject> reactorRightForwardFlapB;
    engine::Ref<engine::SceneObject> reactorRightForwardFlapC;
    engine::Ref<engine::SceneObject> reactorRightForwardFlapD;
    engine::Ref<engine::SceneObject> reactorRightBackwardFlapA;
    engine::Ref<engine::SceneObject> reactorRightBackwardFlapB;
    engine::Ref<engine::SceneObject> reactorRightBackwardFlapC;
    engine::Ref<engine::SceneObject> reactorRightBackwardFlapD;
    float reactorRightFlapMoveTime = 6;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerA;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerB;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerC;
    engine::Ref<engine::ParticleSystem> reactorAfterburnerD;
    engine::Ref<engine::ParticleSystem> reactorSmokeA;
    engine::Ref<engine::ParticleSystem> reactorSmokeB;
    engine::Ref<engine::ParticleSystem> reactorSmokeC;
    engine::Ref<engine::ParticleSystem> reactorSmokeD;
    // Afterburner start speed aimed at in cruise and brake, smoke start speed in landing (both spelt so
    // in content).
    float reactorAfterburnerStrengh = 60;
    float reactorSmokeStrengh = 60;
    engine::Ref<engine::SceneObject> shipHangarDoorA;
    engine::Ref<engine::AudioClip> shipHangarSound;
    float shipHangarMoveATime = 10;
    int32_t halvernReactorAnimSwitch = 0;    // 0 landing, 1 cruise, 2 brake
    int32_t halvernReactorAnimRunning = 0;   // 1 from a choreography's start to its completion
    int32_t halvernReactorPreviousAnim = 0;  // mode of the last choreography that completed
    int32_t halvernHangarAnimASwitch = 0;    // door target: 1 open, 0 closed
    int32_t halvernHangarAnimARunning = 0;

    // Sets the running flag, then starts the choreography of halvernReactorAnimSwitch. With a value
    // other than 0, 1 or 2 nothing starts and nothing clears the flag: callers write a mode first.
    void HalvernReactorAnimStart();
    // Moves the door toward halvernHangarAnimASwitch: opens by +90 from where it is, or closes from 90.
    void HalvernHangarAnimAStart();

protected:
    void OnEnable() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    void HalvernReactorAnimEnd();
    void HalvernReactorSoundPitch(float pitch, float speed);
    void HalvernHangarAnimAEnd();
    void AnimLandingModeStart();
    void AnimCruiseModeStart();
    void AnimBreakModeStart();
    void AnimBreakModeEnd();

    using Flaps = std::array<const engine::Ref<engine::SceneObject>*, 4>;
    Flaps LeftForwardFlaps() const;
    Flaps LeftBackwardFlaps() const;
    Flaps RightForwardFlaps() const;
    Flaps RightBackwardFlaps() const;
    // One choreography row: a tween of the part's local x rotation from v (set at once) to 0, or by d.
    static tween::TweenHandle TurnFromTo0(const engine::Ref<engine::SceneObject>& part, float from,
                                          float duration, float delay, tween::Ease ease);
    static tween::TweenHandle TurnBy(const engine::Ref<engine::SceneObject>& part, float by, float duration,
                                     float delay, tween::Ease ease);
    // Four flap rows, A to D, with their own delays.
    static void FlapsFromTo0(const Flaps& flaps, float from, float duration, std::array<float, 4> delays);
    static void FlapsBy(const Flaps& flaps, float by, float duration, std::array<float, 4> delays);
    void PlayOnce(const engine::Ref<engine::AudioClip>& clip);

    engine::Ref<engine::AudioSource> audioSource;  // found when first enabled
    float ParticleAfterburnerDeath = 0;            // current afterburner start speed
    float ParticleSmokeDeath = 0;                  // current smoke start speed
    float EngineSoundPitch = 1;
    bool enabledOnce_ = false;
};
