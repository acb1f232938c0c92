// InputEvent: one change of input state (a key, a pointer button, the pointer, the wheel, a finger, a
// named button or axis), queued by setters and input sources and applied at the start of a frame.
#pragma once
#include <cstdint>
#include <string>

#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace engine {

enum class InputEventKind : uint8_t {
    KeyPress,
    KeyRelease,
    PointerPress,    // pointer button `button` goes down
    PointerRelease,  // pointer button `button` goes up
    PointerMoveTo,   // the pointer jumps to `position`
    PointerMoveBy,   // the pointer moves by `delta`
    Scroll,          // the wheel turns by `value` notches (positive: away from the user)
    ButtonPress,     // the named button `name` is held by a script (as if one of its keys were)
    ButtonRelease,
    AxisSet,  // the named axis `name` reads `value` (raw and smoothed) until cleared
    AxisClear,
    GamepadPress,    // gamepad button `button` goes down
    GamepadRelease,  // gamepad button `button` goes up
    GamepadAxisSet,  // gamepad axis `button` reads `value`
    TouchBegin,      // finger `button` (its id) lands at `position`
    TouchMove,       // finger `button` moves to `position`
    TouchEnd,        // finger `button` lifts at `position`
};

struct InputEvent {
    InputEventKind kind = InputEventKind::KeyPress;
    Key key = Key::None;
    int button = 0;
    // Pointer position after the event; filled in when the event is applied.
    Vector2 position;
    Vector2 delta;
    float value = 0;
    std::string name;

    static InputEvent Make(InputEventKind kind) {
        InputEvent e;
        e.kind = kind;
        return e;
    }
    static InputEvent KeyPressed(Key k) { return WithKey(InputEventKind::KeyPress, k); }
    static InputEvent KeyReleased(Key k) { return WithKey(InputEventKind::KeyRelease, k); }
    static InputEvent PointerPressed(int b) { return WithButton(InputEventKind::PointerPress, b); }
    static InputEvent PointerReleased(int b) { return WithButton(InputEventKind::PointerRelease, b); }
    static InputEvent PointerTo(Vector2 p) {
        InputEvent e = Make(InputEventKind::PointerMoveTo);
        e.position = p;
        return e;
    }
    static InputEvent PointerBy(Vector2 d) {
        InputEvent e = Make(InputEventKind::PointerMoveBy);
        e.delta = d;
        return e;
    }
    static InputEvent Scrolled(float notches) {
        InputEvent e = Make(InputEventKind::Scroll);
        e.value = notches;
        return e;
    }
    static InputEvent ButtonPressed(std::string n) {
        return Named(InputEventKind::ButtonPress, std::move(n));
    }
    static InputEvent ButtonReleased(std::string n) {
        return Named(InputEventKind::ButtonRelease, std::move(n));
    }
    static InputEvent AxisValue(std::string n, float v) {
        InputEvent e = Named(InputEventKind::AxisSet, std::move(n));
        e.value = v;
        return e;
    }
    static InputEvent AxisCleared(std::string n) { return Named(InputEventKind::AxisClear, std::move(n)); }
    static InputEvent GamepadPressed(GamepadButton b) {
        return WithButton(InputEventKind::GamepadPress, static_cast<int>(b));
    }
    static InputEvent GamepadReleased(GamepadButton b) {
        return WithButton(InputEventKind::GamepadRelease, static_cast<int>(b));
    }
    static InputEvent GamepadAxisTo(GamepadAxis a, float v) {
        InputEvent e = WithButton(InputEventKind::GamepadAxisSet, static_cast<int>(a));
        e.value = v;
        return e;
    }

    static InputEvent TouchBegan(int id, Vector2 p) { return Touch(InputEventKind::TouchBegin, id, p); }
    static InputEvent TouchMoved(int id, Vector2 p) { return Touch(InputEventKind::TouchMove, id, p); }
    static InputEvent TouchEnded(int id, Vector2 p) { return Touch(InputEventKind::TouchEnd, id, p); }

private:
    static InputEvent Touch(InputEventKind kind, int id, Vector2 p) {
        InputEvent e = WithButton(kind, id);
        e.position = p;
        return e;
    }
    static InputEvent WithKey(InputEventKind kind, Key k) {
        InputEvent e = Make(kind);
        e.key = k;
        return e;
    }
    static InputEvent WithButton(InputEventKind kind, int b) {
        InputEvent e = Make(kind);
        e.button = b;
        return e;
    }
    static InputEvent Named(InputEventKind kind, std::string n) {
        InputEvent e = Make(kind);
        e.name = std::move(n);
        return e;
    }
};

}  // namespace engine
