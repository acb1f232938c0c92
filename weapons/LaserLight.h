// The flash of a laser effect's light: on its first frame the light jumps to intensity 4, then fades
// out within a few frames, and the light's object is removed 2 s after the light is out.
//
// The fade step is divided by the frame time (not multiplied), so the flash lasts a number of frames
// rather than a time: five at 60 frames per second, about nine at 30. A frame with no game time (a
// paused game) does not fade.
#pragma once
#include "engine/Engine.h"

namespace engine {
class Light;
}

class LaserLight : public engine::Behaviour {
    KOSMARA_COMPONENT(LaserLight, engine::Behaviour)

    // Fade strength: the start intensity squared, with its sign.
    float lightInt = 0;

    bool fading() const { return laserHit; }

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    bool laserHit = false;
    engine::Ref<engine::Light> Component;
    bool removalRequested_ = false;  // the first request decides; later ones would change nothing
};
