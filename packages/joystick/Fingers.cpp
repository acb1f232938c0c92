// Finding the finger on a control and following it.
#include "packages/joystick/Fingers.h"

namespace joystick {

// Picks the touch that began in this frame inside a control's area, then follows it by its id,
// with the mouse as a special id.
const engine::Input::Touch* Fingers::LandingIn(const engine::Input& in, const engine::UiCanvas& canvas,
                                               const engine::Rect& area) {
    for (int i = 0; i < in.touchCount(); ++i) {
        const engine::Input::Touch& t = in.GetTouch(i);
        if (t.began && area.Contains(canvas.ToCanvas(t.position))) return &t;
    }
    return nullptr;
}

bool Fingers::HeldAt(const engine::Input& in, int finger, engine::Vector2& at) {
    if (finger == kMouse) {
        at = in.mousePosition();
        return in.GetMouseButton(0);
    }
    const engine::Input::Touch* t = in.FindTouch(finger);
    // A touch that is gone or ended leaves `at` unwritten, so read it only after true.
    if (!t || t->ended) return false;
    at = t->position;
    return true;
}

}  // namespace joystick
