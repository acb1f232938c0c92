// ControlBindings: the desktop bindings of the on-screen controls (content/settings/controls.json).
//
//   {"gamepadDeadZone": 0.2,
//    "actions": [
//      {"action": "Stick up", "control": "Stick", "push": "up", "keys": ["UpArrow", "W"], "gamepad":
//      ["LeftY-"]},
//      {"action": "Fire", "control": "Fire", "keys": ["Space"], "mouse": [0], "gamepad": ["A",
//      "RightTrigger+"]},
//      {"action": "Pause", "command": "pause", "keys": ["P", "Pause"], "gamepad": ["Start"]}]}
//
// An action names the on-screen control it drives by its object name: with "push" (up, down, left,
// right) a stick, deflected fully that way while a key is held and as far as a pad axis goes; without,
// a button, pressed while any of its inputs is. An action with a "command" drives no control; the
// front end handles it (the viewer's pause). Gamepad inputs are button names or an axis with the half
// that counts ("LeftY-": the left stick pushed up). Bindings only act where the named controls exist,
// so scenes without on-screen controls keep every key to themselves.
#pragma once
#include <string>
#include <vector>

#include "engine/data/ContentError.h"
#include "engine/input/Gamepad.h"
#include "engine/input/Key.h"

namespace joystick {

struct ControlBinding {
    enum class Push { None, Up, Down, Left, Right };
    struct PadInput {
        bool isAxis = false;
        engine::GamepadButton button = engine::GamepadButton::A;
        engine::GamepadAxis axis = engine::GamepadAxis::LeftX;
        float sign = 1;  // the half of the axis that counts
    };

    std::string action;   // what the help page calls it
    std::string control;  // object name of the on-screen control; empty for a command
    std::string command;
    Push push = Push::None;
    std::vector<engine::Key> keys;
    std::vector<int> mouseButtons;
    std::vector<PadInput> gamepad;
    std::string pointer;  // "/actions/3", for messages about it
};

class ControlBindings {
public:
    static constexpr const char* kFile = "settings/controls.json";

    std::vector<ControlBinding> actions;
    float gamepadDeadZone = 0.2f;

    // Reads the bindings; every problem is a located error (`file` names it) and the action it sits in
    // is left out, so the rest still work. Unknown key, pad input or push, a key, mouse button or pad
    // input bound to two actions.
    static ControlBindings Parse(std::string_view text, const std::string& file,
                                 std::vector<engine::ContentError>& errors);
    // <root>/settings/controls.json; no file: no bindings, no error.
    static ControlBindings Load(const std::string& contentRoot, std::vector<engine::ContentError>& errors);

    // "Space, left mouse button, pad A": the inputs of one action as the help page lists them.
    static std::string Describe(const ControlBinding& b);
};

}  // namespace joystick
