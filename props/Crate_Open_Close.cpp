// Crate lid: the click, the opening and closing tweens and their sound.
#include "props/Crate_Open_Close.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "packages/tween/Tween.h"

namespace {

// Opens and closes a crate lid by clicks on the object itself. A click accepted while the lid is
// idle flips the target, and CrateAnimStart raises the running flag and starts the matching tween
// and sound. The tween's completion lowers the flag, which lets the next click through.
const engine::Ref<engine::AudioClip>& Required(const engine::Ref<engine::AudioClip>& clip) {
    if (!clip) throw engine::NullReferenceError("crateSound is not set");
    return clip;
}

}  // namespace

void Crate_Open_Close::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

void Crate_Open_Close::OnPointerOver() {
    if (world().input().GetMouseButtonDown(0) && crateAnimARunning == 0) {
        // Toggles between 1, open, and 0, closed, before CrateAnimStart reads it.
        crateAnimSwitch = 1 - crateAnimSwitch;
        CrateAnimStart();
    }
}

void Crate_Open_Close::CrateAnimStart() {
    crateAnimARunning = 1;
    if (crateAnimSwitch == 0) {
        // Closing sets the lid to crateMoveAngle at once, then turns it to the absolute angle 0.
        tween::Tween::RotateLocalZ(*crateTop, 0, crateMoveTime)
            .From(crateMoveAngle)
            .WithEase(tween::Ease::InOutCubic)
            .OnComplete(*this, &Crate_Open_Close::CrateAnimEnd);
        audioSource->PlayOneShot(Required(crateSound), 1);
    }
    if (crateAnimSwitch == 1) {
        // Opening is an offset from the lid's current angle: from 0 with a crateMoveAngle of 90 it
        // ends at 90.
        tween::Tween::RotateLocalZ(*crateTop, crateMoveAngle, crateMoveTime)
            .Relative()
            .WithEase(tween::Ease::InOutCubic)
            .OnComplete(*this, &Crate_Open_Close::CrateAnimEnd);
        audioSource->PlayOneShot(Required(crateSound), 1);
    }
}

void Crate_Open_Close::CrateAnimEnd() {
    crateAnimARunning = 0;
}

void Crate_Open_Close::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("crateTop", crateTop);
    f("crateSound", crateSound);
    f("crateMoveAngle", crateMoveAngle);
    f("crateMoveTime", crateMoveTime);
    f("crateAnimARunning", crateAnimARunning);
    f("crateAnimSwitch", crateAnimSwitch);
}
