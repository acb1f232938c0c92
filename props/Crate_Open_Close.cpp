// Crate lid: the click, the opening and closing tweens and their sound.
#include "props/Crate_Open_Close.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Required.h"
#include "engine/input/Input.h"
#include "props/SwingHinge.h"

void Crate_Open_Close::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

void Crate_Open_Close::OnPointerOver() {
    // Testing the flag before the flip keeps crateAnimSwitch in step with the movement under way;
    // a click during a swing is dropped, not queued.
    if (world().input().GetMouseButtonDown(0) && crateAnimARunning == 0) {
        crateAnimSwitch = 1 - crateAnimSwitch;
        CrateAnimStart();
    }
}

// Reads the switch that OnPointerOver has just flipped, and raises the flag before the swing so
// that further clicks are refused until CrateAnimEnd.
void Crate_Open_Close::CrateAnimStart() {
    crateAnimARunning = 1;
    if (crateAnimSwitch != 0 && crateAnimSwitch != 1) return;
    // The comparison picks the direction: 1 opens, so a lid at 0 with an angle of 90 ends at 90,
    // and 0 closes it from 90 to 0.
    SwingHinge(*crateTop, tween::TweenKind::LocalEulerZ, crateAnimSwitch == 1, crateMoveAngle, crateMoveTime)
        .OnComplete(*this, &Crate_Open_Close::CrateAnimEnd);
    audioSource->PlayOneShot(engine::Required(crateSound, "crateSound"), 1);
}

// Runs on completion only, never for a tween that was taken over, so the lid's local z angle must
// be left to this component while it moves.
void Crate_Open_Close::CrateAnimEnd() {
    crateAnimARunning = 0;
}

void Crate_Open_Close::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("crateTop", crateTop, "Lid swung about its local z");
    f("crateSound", crateSound, "Played once per lid movement on the crate's audio source");
    f("crateMoveAngle", crateMoveAngle, "Swing of the open lid, degrees");
    f("crateMoveTime", crateMoveTime, "Seconds a lid movement takes");
    f("crateAnimARunning", crateAnimARunning, "1 while the lid moves");
    f("crateAnimSwitch", crateAnimSwitch, "Lid target: 1 open, 0 closed");
}
