// First-person walk and mouse look.
#include "rover/MouseLook.h"

#include "engine/input/Input.h"
#include "rover/SmoothMouseStep.h"

using engine::Mathf;
using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

void MouseLook::OnStart() {
    world().cursor().visible = false;
    // The rest angles come from how the objects are placed, so values entered for targetDirection
    // are replaced here, as are those for targetCharacterDirection when a body is set.
    const Vector3 own = transform().localRotation().EulerAngles();
    targetDirection = Vector2(own.x, own.y);
    if (characterBody) {
        const Vector3 body = characterBody->transform().localRotation().EulerAngles();
        targetCharacterDirection = Vector2(body.x, body.y);
    }
}

void MouseLook::OnUpdate() {
    world().cursor().lockState = lockCursor;
    const Quaternion targetOrientation = Quaternion::Euler(targetDirection.x, targetDirection.y, 0);
    const Quaternion targetCharacterOrientation =
        Quaternion::Euler(targetCharacterDirection.x, targetCharacterDirection.y, 0);

    SmoothMouseStep(world().input(), sensitivity, smoothing, _smoothMouse, _mouseAbsolute);

    // The range is split evenly about the rest direction, so 180 allows -90 to 90. A value of 360
    // or more skips the limit and lets the angle grow freely.
    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);

    engine::Transform& t = transform();
    // Replaces the whole local rotation, so nothing of the last frame's turn is left to add up.
    // The pitch axis is the right axis of the rest orientation.
    t.SetLocalRotation(Quaternion::AngleAxis(-_mouseAbsolute.y, targetOrientation * Vector3::right()));
    // The pitch limit comes after its use: pushing past it overshoots by this frame's step.
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
    // Multiplying on the right applies the rest orientation first and the pitch after it. This
    // must precede the turn below, which starts from the finished rotation.
    t.SetLocalRotation(t.localRotation() * targetOrientation);

    if (characterBody) {
        engine::Transform& body = characterBody->transform();
        // The look angles are totals since the start, so the body is set from its rest orientation
        // each frame instead of being turned a little further.
        const Quaternion yaw = Quaternion::AngleAxis(_mouseAbsolute.x, body.up());
        body.SetLocalRotation(yaw);
        body.SetLocalRotation(yaw * targetCharacterOrientation);
    } else {
        // The world's up is expressed in the object's own frame because the turn is multiplied on
        // the right, where axes are local. It has to be read after the pitch is set, or the axis
        // would belong to last frame's rotation.
        const Quaternion yaw =
            Quaternion::AngleAxis(_mouseAbsolute.x, t.InverseTransformDirection(Vector3::up()));
        t.SetLocalRotation(t.localRotation() * yaw);
    }
}

void MouseLook::OnPhysicsStep() {
    const engine::Input& input = world().input();
    const float dt = world().time().fixedDelta();
    // Opposite keys do not cancel: the else makes one of them win. With the default acceleration
    // and a 0.02 s step, a held key adds 0.02 to the displacement.
    if (input.GetKey(rightKey)) {
        speedX += acceleration * dt;
    } else if (input.GetKey(leftKey)) {
        speedX -= acceleration * dt;
    }
    if (input.GetKey(backKey)) {
        speedZ -= acceleration * dt;
    } else if (input.GetKey(fwdKey)) {
        speedZ += acceleration * dt;
    }
    // Damping acts while keys are held too. By default it takes 0.4 percent per 0.02 s step, so
    // after release the walk coasts and needs about 3.5 s to lose half its speed.
    speedX = Mathf::Lerp(speedX, 0, dampingSpeed * dt);
    speedZ = Mathf::Lerp(speedZ, 0, dampingSpeed * dt);
    // Each axis is limited separately: maxSpeed 5 at a 0.02 s step allows 0.1 per axis, so a
    // diagonal walk can reach about 0.14. From rest, the default acceleration reaches the limit in
    // the sixth step.
    speedX = Mathf::Clamp(speedX, -maxSpeed * dt, maxSpeed * dt);
    speedZ = Mathf::Clamp(speedZ, -maxSpeed * dt, maxSpeed * dt);
    engine::Transform& t = transform();
    // The offset is taken in the object's current axes, and the object carries the pitch, so
    // walking forward while looking up or down also changes its height.
    t.SetPosition(t.TransformPoint(Vector3(speedX, 0, speedZ)));
}

void MouseLook::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("clampInDegrees", clampInDegrees, "Range of the look, degrees: x turn, y pitch; 360 or more: free");
    f("lockCursor", lockCursor, "Cursor lock set every frame");
    f("sensitivity", sensitivity, "Mouse scale per axis");
    f("smoothing", smoothing, "Mouse smoothing per axis; the step eases by 1/smoothing");
    f("targetDirection", targetDirection, "Rest Euler angles (x, y) of the view, set on start");
    f("targetCharacterDirection", targetCharacterDirection,
      "Rest Euler angles (x, y) of the body, set on start");
    f("characterBody", characterBody, "Body turned with the look; unset: the view turns alone");
    f("acceleration", acceleration, "Speed gained per second while a move key is held");
    f("maxSpeed", maxSpeed, "Top speed along each axis, m/s");
    f("dampingSpeed", dampingSpeed, "Rate the speed eases back to 0, per second");
    f("fwdKey", fwdKey, "Key that moves forward");
    f("leftKey", leftKey, "Key that moves left");
    f("backKey", backKey, "Key that moves back");
    f("rightKey", rightKey, "Key that moves right");
}
