// View switcher: one enabled camera among its list, and the space backdrop told about it.
#include "kit/ViewSwitcher.h"

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace {

// Switches all Camera components of the object together, so an object carrying several never ends
// up half enabled by a switch. ActiveCamera later returns the first enabled one among them.
void EnableCameras(engine::SceneObject& o, bool enabled) {
    for (engine::Camera* c : o.GetComponents<engine::Camera>())
        c->SetEnabled(enabled);
}

}  // namespace

void ViewSwitcher::AddCamera(engine::SceneObject& cameraObject) {
    Cameras.emplace_back(cameraObject);
    // The entry just appended is the last one, so a third camera gives index 2. The emptiness test
    // keeps an unnamed object from matching an unset StartCamera.
    if (!StartCamera.empty() && cameraObject.name() == StartCamera)
        SwitchCamera(static_cast<int>(Cameras.size()) - 1);
}

void ViewSwitcher::AddCamera(engine::Ref<engine::SceneObject> cameraObject) {
    if (engine::SceneObject* o = cameraObject.get()) AddCamera(*o);
}

void ViewSwitcher::SwitchCamera(int index) {
    if (index < 0 || index >= static_cast<int>(Cameras.size())) return;
    CurrentIndex = index;
    engine::SceneObject* chosen = Cameras[static_cast<size_t>(index)].get();
    // Others first, so an object listed twice ends up enabled.
    for (const auto& entry : Cameras)
        if (engine::SceneObject* o = entry.get(); o && o != chosen) EnableCameras(*o, false);
    // An unset entry still becomes the current one: the other cameras are already off by now, none
    // is enabled in their place, and the backdrop gets no message.
    if (!chosen) return;
    EnableCameras(*chosen, true);
    engine::Camera* active = chosen->GetComponent<engine::Camera>();
    if (!active) return;
    if (engine::SceneObject* space = world().Find("SpaceCamera"))
        space->SendMessage("SetParentCamera", engine::Ref<engine::Camera>(active));
}

void ViewSwitcher::NextCamera() {
    if (Cameras.empty()) return;
    int next = CurrentIndex + 1;
    // With three entries, index 2 steps to 3 and wraps to 0. The negative test covers a
    // CurrentIndex set far below zero from outside, which SwitchCamera would otherwise refuse on
    // each key press.
    if (next >= static_cast<int>(Cameras.size()) || next < 0) next = 0;
    SwitchCamera(next);
}

engine::Camera* ViewSwitcher::ActiveCamera() const {
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Cameras.size())) return nullptr;
    engine::SceneObject* o = Cameras[static_cast<size_t>(CurrentIndex)].get();
    if (!o) return nullptr;
    for (engine::Camera* c : o->GetComponents<engine::Camera>())
        if (c->enabled()) return c;
    return nullptr;
}

void ViewSwitcher::OnStart() {
    // CurrentIndex alone changes no camera, so the stored value is applied here. With an empty
    // list the range check in SwitchCamera makes this a no-op.
    SwitchCamera(CurrentIndex);
}

void ViewSwitcher::OnUpdate() {
    if (world().input().GetKeyDown(SwitchKey)) NextCamera();
}

void ViewSwitcher::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("Cameras", Cameras, "Objects carrying the cameras, in switching order");
    f("SwitchKey", SwitchKey, "Key that switches to the next camera");
    f("CurrentIndex", CurrentIndex, "Index in Cameras of the camera in use");
    f("StartCamera", StartCamera, "Name of a camera object added later that becomes the one in use");
}
