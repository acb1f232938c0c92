// Follow-and-look camera.
#include "props/CameraLookObject.h"

using engine::Quaternion;
using engine::Vector3;

void CameraLookObject::OnUpdate() {
    const engine::Transform& aim = *target;
    engine::Transform& t = transform();
    const float dt = world().time().delta();
    const Vector3 wanted = aim.TransformPoint(Vector3(0, height, -distance));
    // The share applies to the distance still left, so the camera slows as it closes in: a 0.02 s
    // frame with damping 5 covers 0.1 of the gap.
    t.SetPosition(Vector3::Lerp(t.position(), wanted, dt * damping));
    if (smoothRotation) {
        // Taken after SetPosition, so the direction starts from this frame's new position. Using
        // the target's up makes the camera roll along with it.
        const Quaternion goal = Quaternion::LookRotation(aim.position() - t.position(), aim.up());
        t.SetRotation(Quaternion::Slerp(t.rotation(), goal, dt * rotationDamping));
    } else {
        // Turns fully within the frame, so rotationDamping has no effect here while the position
        // still lags by damping.
        t.LookAt(aim, aim.up());
    }
}

void CameraLookObject::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("target", target, "Transform the camera follows and looks at");
    f("distance", distance, "How far behind the target (its local -z), m");
    f("height", height, "How far above the target (its local y), m");
    f("damping", damping, "Position follow rate, per second");
    f("smoothRotation", smoothRotation,
      "Turns toward the target by frame time * rotationDamping; false: looks straight");
    f("rotationDamping", rotationDamping, "Rotation follow rate with smoothRotation, per second");
}
