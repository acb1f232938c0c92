// An on-screen button: a screen rectangle whose press and release run UI event bindings.
//
// The bindings are the UI controls' call strings (engine/ui/UiCall.h), so the fire button is
//   { "area": [...], "onPress": ["PlayerController.FireOn()"], "onRelease": ["PlayerController.FireOff()"] }
// and a call whose receiver is missing (no craft yet) is skipped with the UI's warning.
//
// A finger that lands inside `area` (UI canvas pixels, as the stick's) presses it and that finger's lift
// (anywhere) releases it, whatever other fingers do; so does the primary pointer button while no finger
// is on the screen (a mouse). A desktop binding of the button's object name
// (DesktopControls) presses it when it goes down and releases it when no bound input holds it. Press() and
// Release() do the same from code (the runner's bot); a press from code is not released by the pointer. A
// pressed button that is disabled or destroyed releases first, so a hidden fire button never keeps firing.
// Runs in OnUpdate. In the repaint pass it draws itself, see-through (its `sprite` when set, else a box
// with its `label`; more opaque while held), while the pointer is the input last used.
#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class Texture2D;
}

namespace joystick {

class TouchButton : public engine::Behaviour {
    KOSMARA_COMPONENT(TouchButton, engine::Behaviour)

    engine::Rect area{1600, 760, 240, 240};  // canvas pixels from the top-left
    engine::UiEvent onPress;
    engine::UiEvent onRelease;
    std::string label;                      // drawn on the button when it has no sprite
    engine::Ref<engine::Texture2D> sprite;  // optional

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnUpdate() override;
    void OnDisable() override;
    void OnGui() override;

public:
    void Press();
    void Release();
    bool pressed() const { return pressed_; }

private:
    enum class By { Code, Pointer, Binding };
    bool pressed_ = false;
    int finger_ = -1;         // with By::Pointer: the finger that holds it
    By by_ = By::Code;        // what pressed it, and so what releases it
    bool boundHeld_ = false;  // a binding held it in the last update
};

}  // namespace joystick
