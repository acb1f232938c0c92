// Keeps its object turned the same way as the main camera (a billboard): after every frame's updates its
// forward and up axes are set to the camera's.
//
// The main camera is looked up once, on the first frame; without one every frame reports a
// null-reference error.
#pragma once
#include "engine/Engine.h"

namespace engine {
class Camera;
}

class ObjectFacingCamera : public engine::Behaviour {
    KOSMARA_COMPONENT(ObjectFacingCamera, engine::Behaviour)

protected:
    void OnStart() override;
    void OnAfterUpdate() override;

private:
    engine::Ref<engine::Camera> m_Camera;
};
