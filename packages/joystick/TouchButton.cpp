// The button's pointer handling and its press and release events.
#include "packages/joystick/TouchButton.h"

#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace joystick {

// Pointer input and calls from code share one pressed state: both go through Press and Release,
// whose guards let each change run its event once.
void TouchButton::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("area", area);
    f("onPress", onPress.calls);
    f("onRelease", onRelease.calls);
}

void TouchButton::OnUpdate() {
    engine::Input& in = world().input();
    if (!pressed_) {
        if (in.GetMouseButtonDown(0) && area.Contains(in.mousePosition())) {
            Press();
            // Set after Press, which clears the flag; in the other order letting go of the pointer
            // would not release the button.
            byPointer_ = true;
        }
        return;
    }
    if (byPointer_ && !in.GetMouseButton(0)) Release();
}

void TouchButton::OnDisable() {
    if (pressed_) Release();
}

void TouchButton::Press() {
    if (pressed_) return;
    pressed_ = true;
    byPointer_ = false;
    onPress.Invoke(*this, "onPress");
}

void TouchButton::Release() {
    if (!pressed_) return;
    // Cleared before the event runs, so a handler that calls Release again stops at the guard.
    pressed_ = false;
    byPointer_ = false;
    onRelease.Invoke(*this, "onRelease");
}

}  // namespace joystick
