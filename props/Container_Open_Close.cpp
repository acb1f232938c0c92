// Container door: the opening and closing tweens and their sound.
#include "props/Container_Open_Close.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Required.h"
#include "props/SwingHinge.h"

void Container_Open_Close::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

// Raising the flag first makes the button ignore clicks and keep its action colour for the whole
// movement.
void Container_Open_Close::ContainerAnimStart() {
    containerAnimARunning = 1;
    if (containerAnimSwitch != 0 && containerAnimSwitch != 1) return;
    // With the switch at 1 and an angle of 90, a door at 0 swings to 90; with the switch at 0 it
    // is set to 90 and swings back to 0.
    SwingHinge(*containerDoor, tween::TweenKind::LocalEulerX, containerAnimSwitch == 1, containerMoveAngle,
               containerMoveTime)
        .OnComplete(*this, &Container_Open_Close::ContainerAnimEnd);
    audioSource->PlayOneShot(engine::Required(containerSound, "containerSound"), 1);
}

// The only place that lowers the flag. A tween that is taken over drops its callbacks, so nothing
// else may tween the door's local x angle during a movement.
void Container_Open_Close::ContainerAnimEnd() {
    containerAnimARunning = 0;
}

void Container_Open_Close::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("containerDoor", containerDoor, "Door swung about its local x");
    f("containerSound", containerSound, "Played once per door movement on the container's audio source");
    f("containerMoveAngle", containerMoveAngle, "Swing of the open door, degrees");
    f("containerMoveTime", containerMoveTime, "Seconds a door movement takes");
    f("containerAnimARunning", containerAnimARunning, "1 while the door moves");
    f("containerAnimSwitch", containerAnimSwitch, "Door target: 1 open, 0 closed");
}
