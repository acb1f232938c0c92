// An on-screen button: a screen rectangle whose press and release call public methods by name.
//
// The receiver is `receiverObject` when set (every component of it that has the method, as with
// SendMessage), otherwise the first active component of type `receiverType` in the scene (a content
// type name, e.g. "PlayerController"), looked up at each press and release, so a craft spawned
// later is found. No receiver is fine: nothing is called. The fire button is
//   { "area": [...], "receiverType": "PlayerController", "pressMethod": "FireOn", "releaseMethod": "FireOff"
//   }.
//
// A press of the primary pointer button inside `area` presses it; the button's release (anywhere)
// releases it. Press() and Release() do the same from code (the runner's bot); a press from code is
// not released by the pointer. A pressed button that is disabled or destroyed releases first, so a
// hidden fire button never keeps firing. Runs in OnUpdate.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rect.h"

namespace joystick {

class TouchButton : public engine::Behaviour {
    KOSMARA_COMPONENT(TouchButton, engine::Behaviour)

    engine::Rect area{1600, 760, 240, 240};
    std::string receiverType;
    engine::Ref<engine::SceneObject> receiverObject;
    std::string pressMethod;    // empty: nothing is called on press
    std::string releaseMethod;  // empty: nothing is called on release

    void Fields(engine::FieldVisitor& f) override;
    void OnUpdate() override;
    void OnDisable() override;

    void Press();
    void Release();
    bool pressed() const { return pressed_; }

private:
    void Call(const std::string& method);
    bool pressed_ = false;
    bool byPointer_ = false;
    bool reported_ = false;  // a bad receiverType or method is reported once
};

}  // namespace joystick
