// Container door: the opening and closing tweens and their sound.
#include "props/Container_Open_Close.h"

#include "engine/audio/AudioSource.h"
#include "packages/tween/Tween.h"

namespace {

// The clip to play; a missing one stops the operation like any other missing reference.
const engine::Ref<engine::AudioClip>& Required(const engine::Ref<engine::AudioClip>& clip,
                                               const char* field) {
    // Callers start the tween before this check, so a missing clip throws with the door already
    // moving; the tween's completion still clears the running flag.
    if (!clip) throw engine::NullReferenceError(std::string(field) + " is not set");
    return clip;
}

}  // namespace

void Container_Open_Close::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

void Container_Open_Close::ContainerAnimStart() {
    // Set before the tween starts, so the button ignores clicks and keeps its action colour until
    // ContainerAnimEnd.
    containerAnimARunning = 1;
    if (containerAnimSwitch == 0) {
        // From puts the door at the open angle at once, so closing covers the same arc wherever
        // the door stood.
        tween::Tween::RotateLocalX(*containerDoor, 0, containerMoveTime)
            .From(containerMoveAngle)
            .WithEase(tween::Ease::InOutCubic)
            .OnComplete(*this, &Container_Open_Close::ContainerAnimEnd);
        audioSource->PlayOneShot(Required(containerSound, "containerSound"), 1);
    }
    if (containerAnimSwitch == 1) {
        // Relative adds the angle to the door's value at this call: from 0 with an angle of 90 it
        // ends at 90, from 10 at 100.
        tween::Tween::RotateLocalX(*containerDoor, containerMoveAngle, containerMoveTime)
            .Relative()
            .WithEase(tween::Ease::InOutCubic)
            .OnComplete(*this, &Container_Open_Close::ContainerAnimEnd);
        audioSource->PlayOneShot(Required(containerSound, "containerSound"), 1);
    }
}

void Container_Open_Close::ContainerAnimEnd() {
    // Runs after the door has been set to its final angle, so a click accepted from here on starts
    // from a finished movement.
    containerAnimARunning = 0;
}

void Container_Open_Close::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("containerDoor", containerDoor);
    f("containerSound", containerSound);
    f("containerMoveAngle", containerMoveAngle);
    f("containerMoveTime", containerMoveTime);
    f("containerAnimARunning", containerAnimARunning);
    f("containerAnimSwitch", containerAnimSwitch);
}
