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

    if (clampInDegrees.x < 360)
        _mouseAbsolute.x = Mathf::Clamp(_mouseAbsolute.x, -clampInDegrees.x * 0.5f, clampInDegrees.x * 0.5f);

    engine::Transform& t = transform();
    t.SetLocalRotation(Quaternion::AngleAxis(-_mouseAbsolute.y, targetOrientation * Vector3::right()));
    // The pitch limit comes after its use: pushing past it overshoots by this frame's step.
    if (clampInDegrees.y < 360)
        _mouseAbsolute.y = Mathf::Clamp(_mouseAbsolute.y, -clampInDegrees.y * 0.5f, clampInDegrees.y * 0.5f);
    t.SetLocalRotation(t.localRotation() * targetOrientation);

    if (characterBody) {
        engine::Transform& body = characterBody->transform();
        const Quaternion yaw = Quaternion::AngleAxis(_mouseAbsolute.x, body.up());
        body.SetLocalRotation(yaw);
        body.SetLocalRotation(yaw * targetCharacterOrientation);
    } else {
        const Quaternion yaw =
            Quaternion::AngleAxis(_mouseAbsolute.x, t.InverseTransformDirection(Vector3::up()));
        t.SetLocalRotation(t.localRotation() * yaw);
    }
}

void MouseLook::OnPhysicsStep() {
    const engine::Input& input = world().input();
    const float dt = world().time().fixedDelta();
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
    speedX = Mathf::Lerp(speedX, 0, dampingSpeed * dt);
    speedZ = Mathf::Lerp(speedZ, 0, dampingSpeed * dt);
    speedX = Mathf::Clamp(speedX, -maxSpeed * dt, maxSpeed * dt);
    speedZ = Mathf::Clamp(speedZ, -maxSpeed * dt, maxSpeed * dt);
    engine::Transform& t = transform();
    t.SetPosition(t.TransformPoint(Vector3(speedX, 0, speedZ)));
}

void MouseLook::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("clampInDegrees", clampInDegrees);
    f("lockCursor", lockCursor);
    f("sensitivity", sensitivity);
    f("smoothing", smoothing);
    f("targetDirection", targetDirection);
    f("targetCharacterDirection", targetCharacterDirection);
    f("characterBody", characterBody);
    f("acceleration", acceleration);
    f("maxSpeed", maxSpeed);
    f("dampingSpeed", dampingSpeed);
    f("fwdKey", fwdKey);
    f("leftKey", leftKey);
    f("backKey", backKey);
    f("rightKey", rightKey);
}
