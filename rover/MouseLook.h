// A first-person walk-and-look controller: the mouse turns and pitches the view (smoothed and limited
// like RoverPilotHead's, with the pitch limit applied after use), and four keys walk the object in
// its own axes each physics step, with acceleration, damping and a speed limit.
//
// Before the first frame it hides the cursor and takes the rest orientations; every frame it applies
// lockCursor to the cursor. The pitch limit is applied after the pitch is used, so pushing past it
// overshoots by that frame's step and settles on the limit when the mouse stops. With characterBody
// the turn goes to the body about its own current up; without, to the object about the world's up.
//
// Walking: speedX and speedZ are displacements per physics step (in the object's own units). A held
// key adds acceleration * step to them (right beats left, back beats forward), damping pulls them
// toward 0 by dampingSpeed * step, and they are held within maxSpeed * step; the object then moves by
// (speedX, 0, speedZ) in its own axes, its scale included.
#pragma once
#include "engine/Engine.h"
#include "engine/input/Cursor.h"
#include "engine/input/Key.h"

class MouseLook : public engine::Behaviour {
    KOSMARA_COMPONENT(MouseLook, engine::Behaviour)

private:
    engine::Vector2 _mouseAbsolute;
    engine::Vector2 _smoothMouse;

public:
    engine::Vector2 clampInDegrees{360, 180};
    engine::CursorLockMode lockCursor = engine::CursorLockMode::None;
    engine::Vector2 sensitivity{2, 2};
    engine::Vector2 smoothing{3, 3};
    engine::Vector2 targetDirection;
    engine::Vector2 targetCharacterDirection;
    engine::Ref<engine::SceneObject> characterBody;
    float acceleration = 1;     // per second, while a key is held
    float maxSpeed = 5;         // units per second along each axis
    float dampingSpeed = 0.2f;  // per second
    engine::Key fwdKey = engine::Key::W;
    engine::Key leftKey = engine::Key::A;
    engine::Key backKey = engine::Key::S;
    engine::Key rightKey = engine::Key::D;

private:
    float speedX = 0;  // per physics step
    float speedZ = 0;

public:
    engine::Vector2 mouseAbsolute() const { return _mouseAbsolute; }
    float stepX() const { return speedX; }
    float stepZ() const { return speedZ; }

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnPhysicsStep() override;
};
