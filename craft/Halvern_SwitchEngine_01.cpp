// Heavy ship modes: the three choreographies row by row, the per-frame particles and pitch, the door.
#include "craft/Halvern_SwitchEngine_01.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "packages/tween/Tween.h"

using engine::Mathf;
using engine::Ref;
using engine::SceneObject;
using tween::Ease;
using tween::Tween;
using tween::TweenHandle;

// Runs the ship's reactor modes and its hangar door as sets of delayed tweens, and blends flames,
// smoke and engine pitch to match the mode. HalvernReactorAnimStart picks a choreography from
// halvernReactorAnimSwitch; the left reactor units' tweens report its end, which lowers the
// running flag and records the mode. OnUpdate reads the same selector every frame, so the effects
// change as soon as it is written, without waiting for the tweens. The small turn and flap helpers
// build all the tweens, either from a fixed angle to 0 or relative to the present rotation.
void Halvern_SwitchEngine_01::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    audioSource = GetComponent<engine::AudioSource>();
    audioSource->SetClip(Ref<engine::AudioClip>(*shipEngineSound));
    audioSource->Play();
    // Only the flames are zeroed here; the smoke speeds are first written by OnUpdate.
    reactorAfterburnerA->startSpeed = 0;
    reactorAfterburnerB->startSpeed = 0;
    reactorAfterburnerC->startSpeed = 0;
    reactorAfterburnerD->startSpeed = 0;
}

// Every Lerp moves its value by dt * rate of the remaining gap, so about 63 % of a change is done
// after 1 / rate seconds. The rates differ on purpose of effect: flames rise at 1.65 (0.6 s) but
// die at 0.05 (20 s), while smoke rises at 0.2 (5 s) and dies at 0.17 (about 6 s).
void Halvern_SwitchEngine_01::OnUpdate() {
    const float dt = world().time().delta();
    switch (halvernReactorAnimSwitch) {
        case 0:
            ParticleAfterburnerDeath = Mathf::Lerp(ParticleAfterburnerDeath, 0, dt * 0.05f);
            ParticleSmokeDeath = Mathf::Lerp(ParticleSmokeDeath, reactorSmokeStrengh, dt * 0.2f);
            HalvernReactorSoundPitch(1, 0.15f);
            break;
        case 1:
            ParticleAfterburnerDeath =
                Mathf::Lerp(ParticleAfterburnerDeath, reactorAfterburnerStrengh, dt * 1.65f);
            ParticleSmokeDeath = Mathf::Lerp(ParticleSmokeDeath, 0, dt * 0.17f);
            HalvernReactorSoundPitch(3, 0.15f);
            break;
        // Brake keeps the flames and smoke heading where cruise sends them, but lets the pitch
        // sink back toward 1. This lasts until AnimBreakModeEnd sets the selector to 0, after
        // which the landing case takes over.
        case 2:
            ParticleAfterburnerDeath =
                Mathf::Lerp(ParticleAfterburnerDeath, reactorAfterburnerStrengh, dt * 1.65f);
            ParticleSmokeDeath = Mathf::Lerp(ParticleSmokeDeath, 0, dt * 0.17f);
            HalvernReactorSoundPitch(1, 0.15f);
            break;
        // With another selector the three values stay as they are, and the lines below go on
        // writing them to the particles.
        default:
            break;
    }
    reactorAfterburnerA->startSpeed = ParticleAfterburnerDeath;
    reactorAfterburnerB->startSpeed = ParticleAfterburnerDeath;
    reactorAfterburnerC->startSpeed = ParticleAfterburnerDeath;
    reactorAfterburnerD->startSpeed = ParticleAfterburnerDeath;
    reactorSmokeA->startSpeed = ParticleSmokeDeath;
    reactorSmokeB->startSpeed = ParticleSmokeDeath;
    reactorSmokeC->startSpeed = ParticleSmokeDeath;
    reactorSmokeD->startSpeed = ParticleSmokeDeath;
}

// Continues from the pitch of the previous call. From 1 toward 3 at speed 0.15 and a 1/60 s frame,
// one call adds 2 * 0.0025, giving 1.005.
void Halvern_SwitchEngine_01::HalvernReactorSoundPitch(float pitch, float speed) {
    EngineSoundPitch = Mathf::Lerp(EngineSoundPitch, pitch, world().time().delta() * speed);
    audioSource->SetPitch(EngineSoundPitch);
}

void Halvern_SwitchEngine_01::HalvernReactorAnimStart() {
    // Raised before the mode is looked at. Only a completion callback lowers it in this class, so
    // a selector outside 0 to 2, which starts no tween, leaves it at 1.
    halvernReactorAnimRunning = 1;
    switch (halvernReactorAnimSwitch) {
        case 0:
            AnimLandingModeStart();
            break;
        case 1:
            AnimCruiseModeStart();
            break;
        case 2:
            AnimBreakModeStart();
            break;
        default:
            break;
    }
}

// Shared end of all three modes. It records the selector as it stands at completion, not at the
// start, so a caller must leave the selector alone while the flag is 1. The keyboard driver relies
// on the recorded value: it allows a brake only when it is 1, a completed cruise.
void Halvern_SwitchEngine_01::HalvernReactorAnimEnd() {
    halvernReactorAnimRunning = 0;
    halvernReactorPreviousAnim = halvernReactorAnimSwitch;
}

// Returns all parts to rotation 0 by absolute tweens that begin at the cruise angles, -a for
// supports and units and -90 for flaps. It fits a ship that has completed a cruise; from another
// posture the parts would still start at those angles.
void Halvern_SwitchEngine_01::AnimLandingModeStart() {
    const float a = reactorSupportMoveAngle;
    // The sound comes before any tween, so an unset clip stops the choreography with no part
    // moving and the running flag still 1. The same holds for cruise and brake.
    PlayOnce(shipReactorSoundOff);
    TurnFromTo0(reactorSupportRight, -a, reactorSupportMoveTime, 0, Ease::InOutBack);
    TurnFromTo0(reactorSupportLeft, -a, reactorSupportMoveTime, 0, Ease::InOutBack);
    // One tween stands for the whole choreography: the flag drops when the left front unit
    // arrives, regardless of the supports, the right units and the flaps, which have times of
    // their own.
    TurnFromTo0(reactorLeftForward, -a, reactorLeftMoveTime, 0, Ease::InOutBack)
        .OnComplete(*this, &Halvern_SwitchEngine_01::HalvernReactorAnimEnd);
    TurnFromTo0(reactorLeftBackward, -a, reactorLeftMoveTime, 0, Ease::InOutBack);
    TurnFromTo0(reactorRightForward, -a, reactorRightMoveTime, 0, Ease::InOutBack);
    TurnFromTo0(reactorRightBackward, -a, reactorRightMoveTime, 0, Ease::InOutBack);
    // The four numbers are the start delays of flaps A, B, C and D. Here B moves first, after 5 s,
    // then D after 6, then A and C after 7, so the flaps do not fall in step.
    FlapsFromTo0(RightForwardFlaps(), -90, reactorRightFlapMoveTime, {7, 5, 7, 6});
    FlapsFromTo0(RightBackwardFlaps(), -90, reactorRightFlapMoveTime, {6, 7, 5, 7});
    FlapsFromTo0(LeftForwardFlaps(), -90, reactorLeftFlapMoveTime, {7, 6, 5, 7});
    FlapsFromTo0(LeftBackwardFlaps(), -90, reactorLeftFlapMoveTime, {5, 7, 6, 5});
}

// Turns every part by a relative amount, so it expects the ship in the landing posture: with an
// angle of 90 a unit goes from 0 to -90, and a second cruise on top would take it to -180. The
// delays set the order: supports after 3 s, front units after 8, rear units after 9, flaps from 11
// to 13.
void Halvern_SwitchEngine_01::AnimCruiseModeStart() {
    const float a = reactorSupportMoveAngle;
    PlayOnce(shipReactorSoundOn);
    TurnBy(reactorSupportRight, -a, reactorSupportMoveTime, 3, Ease::InOutBack);
    TurnBy(reactorSupportLeft, -a, reactorSupportMoveTime, 3, Ease::InOutBack);
    // Completion comes 8 s plus reactorLeftMoveTime after the start. The left rear unit, with the
    // same duration but a delay of 9, arrives one second later.
    TurnBy(reactorLeftForward, -a, reactorLeftMoveTime, 8, Ease::InOutBack)
        .OnComplete(*this, &Halvern_SwitchEngine_01::HalvernReactorAnimEnd);
    TurnBy(reactorLeftBackward, -a, reactorLeftMoveTime, 9, Ease::InOutBack);
    TurnBy(reactorRightForward, -a, reactorRightMoveTime, 8, Ease::InOutBack);
    TurnBy(reactorRightBackward, -a, reactorRightMoveTime, 9, Ease::InOutBack);
    FlapsBy(RightForwardFlaps(), -90, reactorRightFlapMoveTime, {13, 12, 11, 13});
    FlapsBy(RightBackwardFlaps(), -90, reactorRightFlapMoveTime, {12, 11, 13, 12});
    FlapsBy(LeftForwardFlaps(), -90, reactorLeftFlapMoveTime, {12, 13, 11, 12});
    FlapsBy(LeftBackwardFlaps(), -90, reactorLeftFlapMoveTime, {11, 13, 11, 12});
}

// The supports swing out by a constant +80 (not by A); only the supports and units move at double speed.
// Both left units end in the same frame: the forward one's HalvernReactorAnimEnd runs first (tweens
// complete in start order), then AnimBreakModeEnd, so the brake ends in landing with 2 as previous mode.
void Halvern_SwitchEngine_01::AnimBreakModeStart() {
    const float a = reactorSupportMoveAngle;
    PlayOnce(shipReactorSoundOff);
    TurnBy(reactorSupportRight, 80, reactorSupportMoveTime * 0.5f, 0, Ease::InOutBack);
    TurnBy(reactorSupportLeft, 80, reactorSupportMoveTime * 0.5f, 0, Ease::InOutBack);
    // The units turn by +a, which undoes the -a of cruise: with an angle of 90 they go from -90
    // back to 0. Being relative, this needs a completed cruise before it.
    TurnBy(reactorLeftForward, a, reactorLeftMoveTime * 0.5f, 0, Ease::InOutBack)
        .OnComplete(*this, &Halvern_SwitchEngine_01::HalvernReactorAnimEnd);
    // Has to be started after the front unit. If AnimBreakModeEnd ran first it would zero the
    // selector, and HalvernReactorAnimEnd would then record 0 instead of 2 as the previous mode.
    TurnBy(reactorLeftBackward, a, reactorLeftMoveTime * 0.5f, 0, Ease::InOutBack)
        .OnComplete(*this, &Halvern_SwitchEngine_01::AnimBreakModeEnd);
    TurnBy(reactorRightForward, a, reactorRightMoveTime * 0.5f, 0, Ease::InOutBack);
    TurnBy(reactorRightBackward, a, reactorRightMoveTime * 0.5f, 0, Ease::InOutBack);
    // The flaps take their full move time even though the units move in half of theirs; the front
    // ones wait 3 s and the rear ones 4 s, each group moving together.
    FlapsBy(RightForwardFlaps(), 90, reactorRightFlapMoveTime, {3, 3, 3, 3});
    FlapsBy(RightBackwardFlaps(), 90, reactorRightFlapMoveTime, {4, 4, 4, 4});
    FlapsBy(LeftForwardFlaps(), 90, reactorLeftFlapMoveTime, {3, 3, 3, 3});
    FlapsBy(LeftBackwardFlaps(), 90, reactorLeftFlapMoveTime, {4, 4, 4, 4});
}

// Second stage of the brake: starts the supports' last swing and hands the ship over to landing
// mode without running the landing choreography. No callback is attached to these two tweens, so
// the running flag does not cover them.
void Halvern_SwitchEngine_01::AnimBreakModeEnd() {
    const float a = reactorSupportMoveAngle;
    TurnBy(reactorSupportRight, -a, reactorSupportMoveTime * 0.5f, 0, Ease::InOutBack);
    TurnBy(reactorSupportLeft, -a, reactorSupportMoveTime * 0.5f, 0, Ease::InOutBack);
    // The mode is saved before the selector is cleared; reading the selector afterwards would
    // record 0 as the previous mode.
    const int32_t m = halvernReactorAnimSwitch;
    halvernReactorAnimRunning = 0;
    halvernReactorAnimSwitch = 0;
    halvernReactorPreviousAnim = m;
}

// Independent of the reactor modes, with its own selector and flag, so the door can move during a
// choreography. The caller sets the selector first: any value but 0 opens, 0 closes.
void Halvern_SwitchEngine_01::HalvernHangarAnimAStart() {
    halvernHangarAnimARunning = 1;
    PlayOnce(shipHangarSound);
    // Opens relative to where the door stands, closes absolutely from 90.
    TweenHandle door = halvernHangarAnimASwitch != 0
                           ? TurnBy(shipHangarDoorA, 90, shipHangarMoveATime, 0, Ease::InOutCubic)
                           : TurnFromTo0(shipHangarDoorA, 90, shipHangarMoveATime, 0, Ease::InOutCubic);
    // Attached once for both directions, as each branch yields a handle to the door's tween. This
    // callback is what lowers the flag again.
    door.OnComplete(*this, &Halvern_SwitchEngine_01::HalvernHangarAnimAEnd);
}

void Halvern_SwitchEngine_01::HalvernHangarAnimAEnd() {
    halvernHangarAnimARunning = 0;
}

// Absolute turn about local x that ends at 0 and starts at the given angle, not at the part's
// present one. The handle is returned so that a caller can add a completion callback; most callers
// drop it and the tween runs all the same. An unset part raises its error at the dereference.
TweenHandle Halvern_SwitchEngine_01::TurnFromTo0(const Ref<SceneObject>& part, float from, float duration,
                                                 float delay, Ease ease) {
    return Tween::RotateLocalX(*part, 0, duration).From(from).Delay(delay).WithEase(ease);
}

// Relative counterpart of TurnFromTo0: the end is the rotation the part stands at plus the given
// angle, so repeated calls add up, and two opposite ones cancel.
TweenHandle Halvern_SwitchEngine_01::TurnBy(const Ref<SceneObject>& part, float by, float duration,
                                            float delay, Ease ease) {
    return Tween::RotateLocalX(*part, by, duration).Relative().Delay(delay).WithEase(ease);
}

// Pairs each flap with the delay at the same index. The loop is bounded by the flap list while
// delays holds four values, so the list must not grow past four without the delays growing too.
// OutBounce makes a flap rebound at its stop, where InOutBack makes supports and units overshoot
// slightly.
void Halvern_SwitchEngine_01::FlapsFromTo0(const Flaps& flaps, float from, float duration,
                                           std::array<float, 4> delays) {
    for (size_t i = 0; i < flaps.size(); ++i)
        TurnFromTo0(*flaps[i], from, duration, delays[i], Ease::OutBounce);
}

// Same pairing for relative turns: cruise passes -90 and brake +90, so a flap goes from 0 to -90
// and back to 0.
void Halvern_SwitchEngine_01::FlapsBy(const Flaps& flaps, float by, float duration,
                                      std::array<float, 4> delays) {
    for (size_t i = 0; i < flaps.size(); ++i)
        TurnBy(*flaps[i], by, duration, delays[i], Ease::OutBounce);
}

// The four flap getters return pointers to this component's own reference members, in the order A
// to D that the delay lists count on. Nothing is copied, so the result must not outlive the
// component.
Halvern_SwitchEngine_01::Flaps Halvern_SwitchEngine_01::LeftForwardFlaps() const {
    return {&reactorLeftForwardFlapA, &reactorLeftForwardFlapB, &reactorLeftForwardFlapC,
            &reactorLeftForwardFlapD};
}

Halvern_SwitchEngine_01::Flaps Halvern_SwitchEngine_01::LeftBackwardFlaps() const {
    return {&reactorLeftBackwardFlapA, &reactorLeftBackwardFlapB, &reactorLeftBackwardFlapC,
            &reactorLeftBackwardFlapD};
}

Halvern_SwitchEngine_01::Flaps Halvern_SwitchEngine_01::RightForwardFlaps() const {
    return {&reactorRightForwardFlapA, &reactorRightForwardFlapB, &reactorRightForwardFlapC,
            &reactorRightForwardFlapD};
}

Halvern_SwitchEngine_01::Flaps Halvern_SwitchEngine_01::RightBackwardFlaps() const {
    return {&reactorRightBackwardFlapA, &reactorRightBackwardFlapB, &reactorRightBackwardFlapC,
            &reactorRightBackwardFlapD};
}

// Played once at volume scale 1 over the engine sound; a missing clip stops the caller like a part would.
void Halvern_SwitchEngine_01::PlayOnce(const Ref<engine::AudioClip>& clip) {
    // The star tests the reference before the audio source sees it: an unset clip raises the error
    // in this expression.
    audioSource->PlayOneShot(Ref<engine::AudioClip>(*clip), 1);
}

// Visits the base class first, then the public settings, parts and mode state. The names are given
// as strings apart from the members, so renaming a member does not rename its field; the spelling
// Strengh is part of two of them.
void Halvern_SwitchEngine_01::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("reactorSupportLeft", reactorSupportLeft, "Left reactor support, swung by the reactor choreography");
    f("reactorSupportRight", reactorSupportRight, "Right reactor support");
    f("shipReactorSoundOn", shipReactorSoundOn, "Played when cruise starts");
    f("shipReactorSoundOff", shipReactorSoundOff, "Played when landing or brake starts");
    f("shipEngineSound", shipEngineSound, "Engine sound: the audio source's own clip");
    f("reactorSupportMoveAngle", reactorSupportMoveAngle,
      "Swing of the supports and the four reactor units, degrees");
    f("reactorSupportMoveTime", reactorSupportMoveTime, "Seconds the supports' swing takes");
    f("reactorLeftForward", reactorLeftForward, "Left front reactor unit");
    f("reactorLeftBackward", reactorLeftBackward, "Left rear reactor unit");
    f("reactorLeftMoveTime", reactorLeftMoveTime, "Seconds the left reactor units' swing takes");
    f("reactorRightForward", reactorRightForward, "Right front reactor unit");
    f("reactorRightBackward", reactorRightBackward, "Right rear reactor unit");
    f("reactorRightMoveTime", reactorRightMoveTime, "Seconds the right reactor units' swing takes");
    f("reactorLeftForwardFlapA", reactorLeftForwardFlapA,
      "Flap A of the left front reactor, swung 90 degrees");
    f("reactorLeftForwardFlapB", reactorLeftForwardFlapB,
      "Flap B of the left front reactor, swung 90 degrees");
    f("reactorLeftForwardFlapC", reactorLeftForwardFlapC,
      "Flap C of the left front reactor, swung 90 degrees");
    f("reactorLeftForwardFlapD", reactorLeftForwardFlapD,
      "Flap D of the left front reactor, swung 90 degrees");
    f("reactorLeftBackwardFlapA", reactorLeftBackwardFlapA,
      "Flap A of the left rear reactor, swung 90 degrees");
    f("reactorLeftBackwardFlapB", reactorLeftBackwardFlapB,
      "Flap B of the left rear reactor, swung 90 degrees");
    f("reactorLeftBackwardFlapC", reactorLeftBackwardFlapC,
      "Flap C of the left rear reactor, swung 90 degrees");
    f("reactorLeftBackwardFlapD", reactorLeftBackwardFlapD,
      "Flap D of the left rear reactor, swung 90 degrees");
    f("reactorLeftFlapMoveTime", reactorLeftFlapMoveTime, "Seconds the left reactors' flaps take to swing");
    f("reactorRightForwardFlapA", reactorRightForwardFlapA,
      "Flap A of the right front reactor, swung 90 degrees");
    f("reactorRightForwardFlapB", reactorRightForwardFlapB,
      "Flap B of the right front reactor, swung 90 degrees");
    f("reactorRightForwardFlapC", reactorRightForwardFlapC,
      "Flap C of the right front reactor, swung 90 degrees");
    f("reactorRightForwardFlapD", reactorRightForwardFlapD,
      "Flap D of the right front reactor, swung 90 degrees");
    f("reactorRightBackwardFlapA", reactorRightBackwardFlapA,
      "Flap A of the right rear reactor, swung 90 degrees");
    f("reactorRightBackwardFlapB", reactorRightBackwardFlapB,
      "Flap B of the right rear reactor, swung 90 degrees");
    f("reactorRightBackwardFlapC", reactorRightBackwardFlapC,
      "Flap C of the right rear reactor, swung 90 degrees");
    f("reactorRightBackwardFlapD", reactorRightBackwardFlapD,
      "Flap D of the right rear reactor, swung 90 degrees");
    f("reactorRightFlapMoveTime", reactorRightFlapMoveTime,
      "Seconds the right reactors' flaps take to swing");
    f("reactorAfterburnerA", reactorAfterburnerA, "Afterburner flame A; its start speed follows the mode");
    f("reactorAfterburnerB", reactorAfterburnerB, "Afterburner flame B; its start speed follows the mode");
    f("reactorAfterburnerC", reactorAfterburnerC, "Afterburner flame C; its start speed follows the mode");
    f("reactorAfterburnerD", reactorAfterburnerD, "Afterburner flame D; its start speed follows the mode");
    f("reactorSmokeA", reactorSmokeA, "Landing smoke A; its start speed follows the mode");
    f("reactorSmokeB", reactorSmokeB, "Landing smoke B; its start speed follows the mode");
    f("reactorSmokeC", reactorSmokeC, "Landing smoke C; its start speed follows the mode");
    f("reactorSmokeD", reactorSmokeD, "Landing smoke D; its start speed follows the mode");
    f("reactorAfterburnerStrengh", reactorAfterburnerStrengh,
      "Flame start speed aimed at in cruise and brake (spelt so)");
    f("reactorSmokeStrengh", reactorSmokeStrengh, "Smoke start speed aimed at in landing (spelt so)");
    f("shipHangarDoorA", shipHangarDoorA, "Hangar door, opened by 90 degrees");
    f("shipHangarSound", shipHangarSound, "Played when the hangar door starts to move");
    f("shipHangarMoveATime", shipHangarMoveATime, "Seconds the hangar door takes");
    f("halvernReactorAnimSwitch", halvernReactorAnimSwitch,
      "Reactor mode to run: 0 landing, 1 cruise, 2 brake");
    f("halvernReactorAnimRunning", halvernReactorAnimRunning,
      "1 from a choreography's start to its completion");
    // Together with the selector and the running flag this is the state the keyboard driver reads
    // to decide whether a key may act.
    f("halvernReactorPreviousAnim", halvernReactorPreviousAnim,
      "Mode of the last choreography that completed");
    f("halvernHangarAnimASwitch", halvernHangarAnimASwitch, "Hangar door target: 1 open, 0 closed");
    f("halvernHangarAnimARunning", halvernHangarAnimARunning, "1 while the hangar door moves");
}
