// A container's door that swings open and shut about its local x axis, driven by the container's push
// button (Container_Example_Keys_01).
//
// A caller flips containerAnimSwitch and calls ContainerAnimStart only while containerAnimARunning is
// 0; the flag is 1 from the start until the door's tween completes. Opening turns the door by
// containerMoveAngle from where it stands; closing first sets it to containerMoveAngle and turns it to
// the absolute rotation 0, the closed posture.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Container_Open_Close : public engine::Behaviour {
    KOSMARA_COMPONENT(Container_Open_Close, engine::Behaviour)

    engine::Ref<engine::SceneObject> containerDoor;
    // Played once per door movement on the container's audio source.
    engine::Ref<engine::AudioClip> containerSound;
    float containerMoveAngle = 90;
    float containerMoveTime = 6;
    // 1 while the door moves.
    int32_t containerAnimARunning = 0;
    // Door target: 1 open, 0 closed.
    int32_t containerAnimSwitch = 0;

    // Moves the door toward containerAnimSwitch.
    void ContainerAnimStart();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

private:
    void ContainerAnimEnd();

    engine::Ref<engine::AudioSource> audioSource;
};
