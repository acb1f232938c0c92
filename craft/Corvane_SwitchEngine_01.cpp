// Fighter animations row by row (wings about local y with opposite signs, canopy and gear about local
// x), and the per-frame afterburner fade.
#include "craft/Corvane_SwitchEngine_01.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/ParticleSystem.h"
#include "packages/tween/Tween.h"

using engine::Mathf;
using engine::Ref;
using tween::Ease;
using tween::Tween;

// Turns the selector and afterburner fields that a caller writes into motion, flame and sound. A
// start method raises its running flag, starts one tween per moving part and plays a sound; the
// tweens call the matching end method, which lowers the flag. Independently of that, every update
// eases one flame lifetime and one pitch toward targets picked by corvaneAfterburnerOn. The first
// enabling has to come before the updates and the start methods, because it fetches the audio
// source they all use.
void Corvane_SwitchEngine_01::OnEnable() {
    // Later enablings stop here, so this method neither restarts the engine sound nor zeroes
    // flames that have already grown.
    if (enabledOnce_) return;
    enabledOnce_ = true;
    audioSource = GetComponent<engine::AudioSource>();
    // The clip is dereferenced and wrapped again, so an unset one raises its null-reference error
    // here instead of reaching SetClip as an empty reference.
    audioSource->SetClip(Ref<engine::AudioClip>(*reactorAfterburnerASound));
    audioSource->Play();
    reactorAfterburnerA->startLifetime = 0;
    reactorAfterburnerB->startLifetime = 0;
}

// Each Lerp covers a fraction of the remaining gap, so a fade starts fast and slows near its
// target. With the default strength of 60 and a 1/60 s frame the fraction is about 0.0042: the
// lifetime goes from 0 to 0.25 in the first frame and is near 38 after four seconds.
void Corvane_SwitchEngine_01::OnUpdate() {
    const float dt = world().time().delta();
    if (corvaneAfterburnerOn != 0) {
        ParticleAfterburnerDeath =
            Mathf::Lerp(ParticleAfterburnerDeath, reactorAfterburnerStrengh, dt * 0.25f);
        CorvaneReactorSoundPitch(3, 0.25f);
    } else {
        // Fades from whatever value was reached, at the same rate: a lifetime of 38 falls to about
        // 14 in four seconds.
        ParticleAfterburnerDeath = Mathf::Lerp(ParticleAfterburnerDeath, 0, dt * 0.25f);
        CorvaneReactorSoundPitch(1, 0.25f);
    }
    reactorAfterburnerA->startLifetime = ParticleAfterburnerDeath;
    reactorAfterburnerB->startLifetime = ParticleAfterburnerDeath;
}

// The pitch lives in a member because each call continues from the last result. From 1 toward 3 at
// speed 0.25 and a 1/60 s frame, the first call gives about 1.008.
void Corvane_SwitchEngine_01::CorvaneReactorSoundPitch(float pitch, float speed) {
    EngineSoundPitch = Mathf::Lerp(EngineSoundPitch, pitch, world().time().delta() * speed);
    audioSource->SetPitch(EngineSoundPitch);
}

// Each wing's tween calls back, so a wing animation ends with two calls in one frame.
void Corvane_SwitchEngine_01::CorvaneWingAnimStart() {
    corvaneAnimARunning = 1;
    if (corvaneAnimSwitch == 0) {
        // The back swing runs from the fixed angle to 0 whatever the present rotation: with the
        // default 90, the left wing goes from 90 to 0 and the right from -90 to 0. It joins up
        // smoothly only if the wings stand at those angles.
        Tween::RotateLocalY(*wingLeft, 0, wingMoveTime)
            .From(wingMoveAngle)
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneWingAnimEnd);
        Tween::RotateLocalY(*wingRight, 0, wingMoveTime)
            .From(-wingMoveAngle)
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneWingAnimEnd);
        // The sound comes after both tweens, so an unset clip raises its error when the wings are
        // already moving, and their callbacks still lower the flag.
        PlayOnce(wingSound);
    } else if (corvaneAnimSwitch == 1) {
        // Relative adds to the present rotation: 0 becomes 90, and a second out swing with no back
        // swing between would end at 180.
        Tween::RotateLocalY(*wingLeft, wingMoveAngle, wingMoveTime)
            .Relative()
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneWingAnimEnd);
        Tween::RotateLocalY(*wingRight, -wingMoveAngle, wingMoveTime)
            .Relative()
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneWingAnimEnd);
        PlayOnce(wingSound);
    }
}

void Corvane_SwitchEngine_01::CorvaneCockpitAnimStart() {
    corvaneAnimBRunning = 1;
    if (corvaneAnimSwitch == 2) {
        Tween::RotateLocalX(*cockpitGlass, 0, cockpitMoveTime)
            .From(cockpitMoveAngle)
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneCockpitAnimEnd);
        PlayOnce(cockpitSound);
    } else if (corvaneAnimSwitch == 3) {
        Tween::RotateLocalX(*cockpitGlass, cockpitMoveAngle, cockpitMoveTime)
            .Relative()
            .WithEase(Ease::InOutCubic)
            .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneCockpitAnimEnd);
        PlayOnce(cockpitSound);
    }
}

// Three legs, three callbacks at the end.
void Corvane_SwitchEngine_01::CorvaneGearAnimStart() {
    corvaneAnimCRunning = 1;
    if (corvaneAnimSwitch == 4) {
        // The list holds pointers to the members, so one star gives the reference and the second
        // the object. An unset leg raises its error there, with the legs before it already
        // started.
        for (const Ref<engine::SceneObject>* gear : {&gearA, &gearB, &gearC})
            Tween::RotateLocalX(**gear, 0, gearMoveTime)
                .From(gearMoveAngle)
                .WithEase(Ease::InOutCubic)
                .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneGearAnimEnd);
        PlayOnce(gearSound);
    } else if (corvaneAnimSwitch == 5) {
        for (const Ref<engine::SceneObject>* gear : {&gearA, &gearB, &gearC})
            Tween::RotateLocalX(**gear, gearMoveAngle, gearMoveTime)
                .Relative()
                .WithEase(Ease::InOutCubic)
                .OnComplete(*this, &Corvane_SwitchEngine_01::CorvaneGearAnimEnd);
        PlayOnce(gearSound);
    }
}

// Runs once per wing. Writing a constant lets the second call change nothing; a toggle or counter
// added here would act twice per swing.
void Corvane_SwitchEngine_01::CorvaneWingAnimEnd() {
    corvaneAnimARunning = 0;
}

void Corvane_SwitchEngine_01::CorvaneCockpitAnimEnd() {
    corvaneAnimBRunning = 0;
}

void Corvane_SwitchEngine_01::CorvaneGearAnimEnd() {
    corvaneAnimCRunning = 0;
}

// Played once at volume scale 1 over the engine sound; a missing clip stops the caller like a part would.
void Corvane_SwitchEngine_01::PlayOnce(const Ref<engine::AudioClip>& clip) {
    audioSource->PlayOneShot(Ref<engine::AudioClip>(*clip), 1);
}

// Hands the visitor the public fields, base class first. The current flame lifetime, the current
// pitch and the first-enable mark are not visited.
void Corvane_SwitchEngine_01::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("wingLeft", wingLeft, "Left wing, swung about its local y by the wing animation");
    f("wingRight", wingRight, "Right wing, swung the opposite way");
    f("wingSound", wingSound, "Played when the wings start to move");
    f("wingMoveAngle", wingMoveAngle, "Swing of the wings between their two positions, degrees");
    f("wingMoveTime", wingMoveTime, "Seconds the wing swing takes");
    f("cockpitGlass", cockpitGlass, "Canopy, swung about its local x");
    f("cockpitMoveAngle", cockpitMoveAngle, "Swing of the canopy between its two positions, degrees");
    f("cockpitMoveTime", cockpitMoveTime, "Seconds the canopy swing takes");
    f("cockpitSound", cockpitSound, "Played when the canopy starts to move");
    f("gearA", gearA, "First landing gear leg, swung about its local x");
    f("gearB", gearB, "Second landing gear leg");
    f("gearC", gearC, "Third landing gear leg");
    f("gearMoveAngle", gearMoveAngle, "Swing of the gear between its two positions, degrees");
    f("gearMoveTime", gearMoveTime, "Seconds the gear swing takes");
    f("gearSound", gearSound, "Played when the gear starts to move");
    f("reactorAfterburnerA", reactorAfterburnerA,
      "First afterburner flame; its start lifetime follows the afterburner");
    f("reactorAfterburnerB", reactorAfterburnerB, "Second afterburner flame");
    f("reactorAfterburnerASound", reactorAfterburnerASound,
      "Engine sound: the audio source's own clip, pitched up with the afterburner");
    f("reactorAfterburnerStrengh", reactorAfterburnerStrengh,
      "Flame start lifetime aimed at while the afterburner is on (spelt so)");
    f("corvaneAnimSwitch", corvaneAnimSwitch, "Animation to run: 0/1 wings, 2/3 canopy, 4/5 gear");
    f("corvaneAnimARunning", corvaneAnimARunning, "1 while the wing animation runs");
    f("corvaneAnimBRunning", corvaneAnimBRunning, "1 while the canopy animation runs");
    f("corvaneAnimCRunning", corvaneAnimCRunning, "1 while the gear animation runs");
    f("corvaneAfterburnerOn", corvaneAfterburnerOn,
      "Not 0: the flames grow toward reactorAfterburnerStrengh");
    f("corvaneEngineOn", corvaneEngineOn,
      "Follows corvaneAfterburnerOn when the keys switch it; nothing reads it");
}
