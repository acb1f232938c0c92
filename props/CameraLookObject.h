// Makes its object (a camera) follow a target from behind and above and look at it: each frame its
// position covers the share frame time x damping of the way to the point (0, height, -distance) of the
// target's local space (scale included), and it turns toward the target, smoothly or at once.
#pragma once
#include "engine/Engine.h"

class CameraLookObject : public engine::Behaviour {
    KOSMARA_COMPONENT(CameraLookObject, engine::Behaviour)

    engine::Ref<engine::Transform> target;
    // How far behind (along the target's local -z) and above (its local y).
    float distance = 3;
    float height = 3;
    // Position follow rate, per second.
    float damping = 5;
    // True: turn by the share frame time x rotationDamping; false: look straight at the target.
    bool smoothRotation = true;
    float rotationDamping = 10;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;
};
