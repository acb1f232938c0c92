// Turns the rover pilot's head with the mouse: "Mouse Y" pitches the head, "Mouse X" turns the body
// (characterBody) about the world's up or, without a body, the head itself. The raw mouse steps are
// smoothed over frames (smoothing 1: none) and the accumulated angles are held within clampInDegrees
// (360 or more on an axis: no limit) before they are used.
//
// The rest orientations are taken before the first frame; every frame the head's (and body's) local
// rotation is rebuilt from them, so turns made by anything else are overwritten.
#pragma once
#include "engine/Engine.h"

class RoverPilotHead : public engine::Behaviour {
    KOSMARA_COMPONENT(RoverPilotHead, engine::Behaviour)

private:
    engine::Vector2 _mouseAbsolute;  // accumulated turn (x) and pitch (y), degrees
    engine::Vector2 _smoothMouse;    // smoothed step of the last frame

public:
    engine::Vector2 clampInDegrees{360, 180};
    bool lockCursor = false;
    engine::Vector2 sensitivity{2, 2};
    engine::Vector2 smoothing{3, 3};
    engine::Vector2 targetDirection;           // the head's rest Euler angles (x, y), set on start
    engine::Vector2 targetCharacterDirection;  // the body's rest Euler angles (x, y), set on start
    engine::Ref<engine::SceneObject> characterBody;

    engine::Vector2 mouseAbsolute() const { return _mouseAbsolute; }
    engine::Vector2 smoothMouse() const { return _smoothMouse; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
};
