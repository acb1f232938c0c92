// Space scene camera: rotation and field of view copied from the parent camera, position by Move only.
#include "scenery/SpaceSceneCamera.h"

#include "engine/render/Camera.h"

namespace Vantrel::Kosmara {

using engine::Vector3;

// Can be called before OnCreate has filled _transform, hence the fallback.
void SpaceSceneCamera::Move(const Vector3& _vector) {
    engine::Transform& t = _transform ? *_transform : transform();
    t.SetPosition(t.position() + _vector);
}

void SpaceSceneCamera::OnCreate() {
    _transform = transform();
}

// Runs after the updates, so a parent camera moved in one of them is copied in the same frame. The
// parent is looked up on each pass, which lets SetParentCamera take effect at the next one.
void SpaceSceneCamera::OnAfterUpdate() {
    engine::Camera* parent = parentCamera.get();
    _transformParentCamera = parent ? &parent->transform() : nullptr;
    _camera = GetComponent<engine::Camera>();
    // Once filled, this stays: a later SetParentCamera changes whose rotation is copied, but not
    // whose travel is followed.
    if (!relativeFocusObject) relativeFocusObject = _transformParentCamera;

    engine::Transform* focus = relativeFocusObject.get();
    // The first pass with something to follow only takes its position, so it moves nothing.
    if (_firstPass && focus) {
        // Without this reading, a focus object standing at (1000, 0, 0) would count as having
        // travelled 1000 units from the zero start value.
        _relativeObjectPreviousPosition = focus->position();
        _firstPass = false;
    }
    if (engine::Transform* parentTransform = _transformParentCamera.get()) {
        _transform->SetRotation(parentTransform->rotation());
        if (inheritFOV) {
            if (engine::Camera* own = _camera.get()) own->fieldOfView = parent->fieldOfView;
        }
    }
    if (!focus) return;
    const Vector3 now = focus->position();
    const Vector3 d = now - _relativeObjectPreviousPosition;
    // Stored even when relativeSpeed is too small to move anything, so raising it later does not
    // release the travel made meanwhile in one jump.
    _relativeObjectPreviousPosition = now;
    // At relativeSpeed 0.01, a focus object that travelled 50 units moves this camera by 0.5.
    if (relativeSpeed > 0.00001f) Move(d * relativeSpeed);
}

void SpaceSceneCamera::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("parentCamera", parentCamera, "Camera whose world rotation (and field of view) is copied");
    f("inheritFOV", inheritFOV, "Copies the parent camera's field of view too");
    f("relativeSpeed", relativeSpeed,
      "Fraction of the focus object's travel this camera moves; 0.00001 or below: none");
    f("relativeFocusObject", relativeFocusObject,
      "Whose travel is followed; unset: the parent camera's transform");
}

}  // namespace Vantrel::Kosmara
