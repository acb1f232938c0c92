// Mouse look of the rover pilot's head.
#include "rover/RoverPilotHead.h"

#include "engine/input/Cursor.h"
#include "rover/SmoothMouseStep.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void RoverPilotHead::OnStart() {
    const Vector3 head = transform().localRotation().EulerAngles();
    targetDirection = Vector2(head.x, head.y);
    if (characterBody) {
        const Vector3 body = characterBody->transform().localRotation().EulerAngles();
        targetCharacterDirection = Vector2(body.x, body.y);
    }
}

void RoverPilotHead::OnUpdate() {
    if (lockCursor) world().cursor().lockState = engine::CursorLockMode::Locked;
    const Quaternion targetOrientation = Quaternion::Euler(targetDirection.x, targetDirection.y, 0);
    const Quaternion targetCharacterOrientation =
        Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);

    SmoothMouseStep(world().input(), sensitivity, smoothing, _smoothMouse, _mouseAbsolute);

    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);

    engine::Transform& t = transform();
    t.SetLocalRotation(Quaternion::AngleAxis(-_mouseAbsolute.y, targetOrientation * Vector3::right()) *
                       targetOrientation);
    if (characterBody) {
        const Quaternion yaw = Quaternion::AngleAxis(_mouseAbsolute.x, Vector3::up());
        characterBody->transform().SetLocalRotation(yaw * targetCharacterOrientation);
    } else {
        const Quaternion yaw =
            Quaternion::AngleAxis(_mouseAbsolute.x, t.InverseTransformDirection(Vector3::up()));
        t.SetLocalRotation(t.localRotation() * yaw);
    }
}

void RoverPilotHead::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("clampInDegrees", clampInDegrees);
    f("lockCursor", lockCursor);
    f("sensitivity", sensitivity);
    f("smoothing", smoothing);
    f("targetDirection", targetDirection);
    f("targetCharacterDirection", targetCharacterDirection);
    f("characterBody", characterBody);
}
