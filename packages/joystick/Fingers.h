// What the on-screen controls ask of the fingers and the mouse: each control keeps the finger that
// landed on it, so the stick and a button can be held at once.
#pragma once
#include "engine/gui/UiCanvas.h"
#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace joystick {

class Fingers {
public:
    static constexpr int kMouse = -1;  // the primary pointer button, not a finger

    // The first finger that landed in this frame inside `area` (canvas pixels), or null.
    static const engine::Input::Touch* LandingIn(const engine::Input& in, const engine::UiCanvas& canvas,
                                                 const engine::Rect& area);
    // Whether `finger` (or kMouse: pointer button 0) is still down; `at` is where, in screen pixels.
    static bool HeldAt(const engine::Input& in, int finger, engine::Vector2& at);
};

}  // namespace joystick
