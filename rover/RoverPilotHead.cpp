// Mouse look of the rover pilot's head.
#include "rover/RoverPilotHead.h"

#include "engine/input/Cursor.h"
#include "rover/SmoothMouseStep.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

// Takes the rest pose from which OnUpdate rebuilds both rotations. Only the x and y angles are
// kept, so a roll in the starting pose is dropped by the first update.
void RoverPilotHead::OnStart() {
    const Vector3 head = transform().localRotation().EulerAngles();
    targetDirection = Vector2(head.x, head.y);
    if (characterBody) {
        const Vector3 body = characterBody->transform().localRotation().EulerAngles();
        targetCharacterDirection = Vector2(body.x, body.y);
    }
}

void RoverPilotHead::OnUpdate() {
    // Assigned only while the flag is set; clearing the flag stops the assignment but does not
    // release the cursor.
    if (lockCursor) world().cursor().lockState = engine::CursorLockMode::Locked;
    const Quaternion targetOrientation = Quaternion::Euler(targetDirection.x, targetDirection.y, 0);
    const Quaternion targetCharacterOrientation =
        Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);

    SmoothMouseStep(world().input(), sensitivity, smoothing, _smoothMouse, _mouseAbsolute);

    // The limit is written back into the accumulator, so movement past it is not stored and
    // turning back responds at once. A clamp of 180 holds the angle within -90 to 90.
    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);

    engine::Transform& t = transform();
    // The pitch turns about the rest pose's own right axis, hence the product with
    // targetOrientation on the right. This discards last frame's rotation, so nothing builds up in
    // the transform.
    t.SetLocalRotation(Quaternion::AngleAxis(-_mouseAbsolute.y, targetOrientation * Vector3::right()) *
                       targetOrientation);
    if (characterBody) {
        const Quaternion yaw = Quaternion::AngleAxis(_mouseAbsolute.x, Vector3::up());
        characterBody->transform().SetLocalRotation(yaw * targetCharacterOrientation);
    } else {
        // Must follow the pitch assignment above: world up is converted into the space of the
        // already pitched head, and multiplying on the right then turns about that local axis.
        const Quaternion yaw =
            Quaternion::AngleAxis(_mouseAbsolute.x, t.InverseTransformDirection(Vector3::up()));
        t.SetLocalRotation(t.localRotation() * yaw);
    }
}

void RoverPilotHead::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("clampInDegrees", clampInDegrees,
      "Range of the head's look, degrees: x turn, y pitch; 360 or more: free");
    f("lockCursor", lockCursor, "Locks the cursor every frame");
    f("sensitivity", sensitivity, "Mouse scale per axis");
    f("smoothing", smoothing, "Mouse smoothing per axis; the step eases by 1/smoothing");
    f("targetDirection", targetDirection, "Rest Euler angles (x, y) of the head, set on start");
    f("targetCharacterDirection", targetCharacterDirection,
      "Rest Euler angles (x, y) of the body, set on start");
    f("characterBody", characterBody, "Body turned with the head's yaw; optional");
}
