// Container door: the opening and closing tweens and their sound.
#include "props/Container_Open_Close.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Required.h"
#include "props/SwingHinge.h"

void Container_Open_Close::OnStart() {
    audioSource = GetComponent<engine::AudioSource>();
}

void Container_Open_Close::ContainerAnimStart() {
    containerAnimARunning = 1;
    if (containerAnimSwitch != 0 && containerAnimSwitch != 1) return;
    SwingHinge(*containerDoor, tween::TweenKind::LocalEulerX, containerAnimSwitch == 1, containerMoveAngle,
               containerMoveTime)
        .OnComplete(*this, &Container_Open_Close::ContainerAnimEnd);
    audioSource->PlayOneShot(engine::Required(containerSound, "containerSound"), 1);
}

void Container_Open_Close::ContainerAnimEnd() {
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
