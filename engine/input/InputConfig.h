// InputConfig: the named axes and buttons of the input settings file (content/settings/input.json).
//
//   {"axes": [{"name": "Horizontal", "positive": ["RightArrow", "D"], "negative": ["LeftArrow", "A"],
//              "gravity": 3, "sensitivity": 3, "dead": 0.001, "snap": true},
//             {"name": "Mouse X", "pointer": "x", "sensitivity": 0.1}],
//    "buttons": [{"name": "Fire1", "keys": ["LeftControl"], "pointerButtons": [0]}]}
//
// A key axis ramps toward -1, 0 or 1 at `sensitivity` units per second while its keys are held and
// falls back toward 0 at `gravity` units per second when they are not; with `snap` a press of the
// opposite direction starts from 0. A pointer axis reads this frame's pointer movement in pixels
// ("x", "y": up is positive) or wheel notches ("scroll"), times `sensitivity`. `invert` flips the sign.
#pragma once
#include <string>
#include <vector>

#include "engine/data/JsonText.h"
#include "engine/data/Result.h"
#include "engine/input/Key.h"

namespace engine {

class InputConfig {
public:
    enum class AxisSource { Keys, PointerX, PointerY, Scroll };

    struct Axis {
        std::string name;
        AxisSource source = AxisSource::Keys;
        std::vector<Key> positive, negative;
        float gravity = 3;
        float sensitivity = 3;
        float dead = 0.001f;
        bool snap = true;
        bool invert = false;
        friend bool operator==(const Axis&, const Axis&) = default;
    };
    struct Button {
        std::string name;
        std::vector<Key> keys;
        std::vector<int> pointerButtons;
        friend bool operator==(const Button&, const Button&) = default;
    };

    std::vector<Axis> axes;
    std::vector<Button> buttons;
    friend bool operator==(const InputConfig&, const InputConfig&) = default;

    // The axes and buttons the engine starts with; content/settings/input.json holds the same.
    static InputConfig Defaults();
    // Parses the JSON text. On failure returns false and sets `error` to "<where>: <JSON location>:
    // <reason>"; `out` is left unchanged.
    static bool Parse(const std::string& text, const std::string& where, InputConfig& out,
                      std::string& error);
    // Reads a parsed document; errors are located in `file` by JSON pointer.
    static Result<InputConfig> Read(const Json& doc, const std::string& file);
    // Reads and parses a file, with the same error form.
    static bool LoadFile(const std::string& path, InputConfig& out, std::string& error);
};

}  // namespace engine
