// A crate whose lid swings open and shut about its local z axis when the crate itself is clicked
// (pointer button 0 goes down while the pointer is over the crate's collider).
//
// A click while the lid moves (crateAnimARunning is 1) is ignored and leaves crateAnimSwitch as it is.
// Opening turns the lid by crateMoveAngle from where it stands; closing first sets it to crateMoveAngle
// and turns it to the absolute rotation 0, the closed posture.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

class Crate_Open_Close : public engine::Behaviour {
    KOSMARA_COMPONENT(Crate_Open_Close, engine::Behaviour)

    engine::Ref<engine::SceneObject> crateTop;
    // Played once per lid movement on the crate's audio source.
    engine::Ref<engine::AudioClip> crateSound;
    float crateMoveAngle = 90;
    float crateMoveTime = 6;
    // 1 while the lid moves.
    int32_t crateAnimARunning = 0;
    // Lid target: 1 open, 0 closed.
    int32_t crateAnimSwitch = 0;

    // Moves the lid toward crateAnimSwitch.
    void CrateAnimStart();

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnPointerOver() override;

private:
    void CrateAnimEnd();

    engine::Ref<engine::AudioSource> audioSource;
};
