// Billboard turning.
#include "props/ObjectFacingCamera.h"

#include "engine/render/Camera.h"

// Copies the camera's orientation after the updates, so a camera turned in OnUpdate is followed in
// the same frame.
void ObjectFacingCamera::OnStart() {
    m_Camera = engine::Camera::main(world());
}

void ObjectFacingCamera::OnAfterUpdate() {
    const engine::Transform& cam = m_Camera->transform();
    engine::Transform& t = transform();
    // Looking along the camera's forward from the object's own position leaves the camera's
    // position out of it.
    t.LookAt(t.position() + cam.forward(), cam.up());
}
