// The camera that draws the space backdrop: it turns with its parent camera (and takes its field of
// view) but keeps its own position, moving only by Move and by a small fraction of a focus object's
// travel, so the backdrop seems to lie very far away.
//
// The kit's view switcher points it at whichever camera the player uses through the message
// "SetParentCamera"; its object is named "SpaceCamera" in game scenes for that reason.
#pragma once

#include "engine/Engine.h"

namespace engine {
class Camera;
}

namespace Vantrel::Kosmara {

class SpaceSceneCamera : public engine::Behaviour {
    KOSMARA_COMPONENT(SpaceSceneCamera, engine::Behaviour)

    // The camera whose world rotation and field of view are copied.
    engine::Ref<engine::Camera> parentCamera;
    bool inheritFOV = true;
    // Fraction of the focus object's travel by which this camera moves; at 0.00001 or below, none.
    float relativeSpeed = 0;
    // Whose travel is followed; the parent camera's transform when left empty.
    engine::Ref<engine::Transform> relativeFocusObject;

    // Adds `_vector` to the own world position (the warp's nudge, the relative travel).
    void Move(const engine::Vector3& _vector);
    // The view switcher's retargeting.
    void SetParentCamera(engine::Ref<engine::Camera> camera) { parentCamera = camera; }

protected:
    void OnCreate() override;
    // Rotation and field of view from the parent camera, then the relative move.
    void OnAfterUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;

private:
    engine::Ref<engine::Transform> _transform;
    engine::Ref<engine::Transform> _transformParentCamera;
    engine::Ref<engine::Camera> _camera;
    engine::Vector3 _relativeObjectPreviousPosition{0, 0, 0};
    bool _firstPass = true;  // the focus object's position has not been taken yet
};

}  // namespace Vantrel::Kosmara
