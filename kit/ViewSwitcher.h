// Switches the player's view among cameras: its own, then any added later (cockpit cameras).
//
// SwitchCamera(i) disables the cameras of every other entry and enables those of entry i; the key
// (C by default) steps to the next entry, wrapping to the first. On every switch the scene object
// named "SpaceCamera", if there is one, receives "SetParentCamera" with the now active camera as a
// Ref<engine::Camera>, so the space backdrop turns with the view. On start the current entry is
// switched to, so the list's state and the backdrop agree from the first frame.
//
// StartCamera names the entry a scene opens on: when AddCamera appends an object of that name, the
// switcher switches to it, since the cameras it names usually belong to a craft that registers them
// after the switcher has started. Empty: the first entry stays.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Fields.h"
#include "engine/input/Key.h"

namespace engine {
class Camera;
}

class ViewSwitcher : public engine::Behaviour {
    KOSMARA_COMPONENT(ViewSwitcher, engine::Behaviour)

    // Objects carrying the cameras, in switching order.
    std::vector<engine::Ref<engine::SceneObject>> Cameras;
    engine::Key SwitchKey = engine::Key::C;
    int32_t CurrentIndex = 0;
    std::string StartCamera;

    // Appends a camera object after those already listed; an unset object is ignored.
    void AddCamera(engine::SceneObject& cameraObject);
    void AddCamera(engine::Ref<engine::SceneObject> cameraObject);
    // Makes entry `index` the active view; an index outside the list changes nothing.
    void SwitchCamera(int index);
    // The next entry, wrapping to the first.
    void NextCamera();
    // The enabled camera of the current entry, or null.
    engine::Camera* ActiveCamera() const;

protected:
    void OnStart() override;
    void OnUpdate() override;

public:
    void Fields(engine::FieldVisitor& f) override;
};
