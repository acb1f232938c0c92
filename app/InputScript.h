// A timeline of input events for the runner: parsed and checked before a run, recorded after one.
//
// A file is a JSON array of events, each applied on the first frame whose game time reaches `at`:
//   {"at": 1.0, "click": "Restart"}                       a UI button by object name or path
//   {"at": 2.0, "key": "Escape"}                          one key press
//   {"at": 2.0, "hold": "Fire1", "for": 1.5}              a key ("Space", "RightShift", "G", "F1", ...),
//                                                         named input button or on-screen button
//   {"at": 2.5, "release": "Fire1"}                       ends a hold before its time
//   {"at": 3.0, "axis": "Vertical", "value": 0.5, "for": 2.0}   a joystick axis or input axis
//   {"at": 4.0, "pointer": [960, 540], "press": true}     pointer position, optionally a press/release
//                                                         of the primary button (a press, then a
//                                                         release: a click anywhere on screen)
//   {"at": 5.0, "damage": 100000, "tag": "Player"}        "ApplyDamage" to every object with the tag
// and the device events a window feeds, one for one, as `view --record` writes them:
//   {"at": 1.0, "keyDown": "UpArrow"}, {"keyUp": ...}     a key goes down or up
//   {"at": 1.0, "mouseDown": 1}, {"mouseUp": 1}           a pointer button (0 left, 1 right, 2 middle)
//   {"at": 1.0, "scroll": -1}                             the wheel turns (notches)
//   {"at": 1.0, "padDown": "A"}, {"padUp": "Start"}       a gamepad button
//   {"at": 1.0, "padAxis": "LeftX", "value": -0.5}        a gamepad axis reads a value
//   {"at": 1.0, "touchBegin": 3, "position": [200, 900]}  finger 3 lands; "touchMove", "touchEnd" too
//   {"at": 0.0, "screen": [1280, 720]}                    the window's size from here on
//   {"at": 3.0, "mainMenu": true}                         back to the main menu (the pause menu's)
//   {"at": 9.5, "end": true}                              the run ends here (a closed window); without
//                                                         --seconds the run lasts until it
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace kosmara::app {

struct InputEvent {
    enum class Kind {
        Click,
        Key,
        Hold,
        Release,
        Axis,
        Pointer,
        Damage,
        KeyDown,
        KeyUp,
        MouseDown,
        MouseUp,
        Scroll,
        PadDown,
        PadUp,
        PadAxis,
        TouchBegin,
        TouchMove,
        TouchEnd,
        Screen,
        MainMenu,
        End
    };
    Kind kind = Kind::Key;
    double at = 0;
    std::string name;           // button, key, axis, held name or tag
    double duration = 0;        // "for": hold and axis
    bool timed = false;         // "for" given (an axis without it stays set)
    float value = 0;            // axis value, wheel notches
    int button = 0;             // mouse button
    engine::Vector2 pointer;    // pointer position; for "screen" the width and height
    std::optional<bool> press;  // pointer press (true) or release (false)
    int damage = 0;
    int source = -1;  // its place in the file it was read from (messages name it), -1 for others
};

struct InputScript {
    std::vector<InputEvent> events;  // sorted by `at`, stable

    // Files larger than this are not read (a recording of hours of bot play stays well below).
    static constexpr size_t kMaxFileBytes = 64u << 20;

    // Parses JSON text. On failure returns nullopt and sets `error` to "FILE: event N: reason" (with
    // the line and column for a syntax error). Each field must be one the event's kind reads; values
    // must be in range (axis values -1 to 1, finite pointer positions, 32-bit damage).
    static std::optional<InputScript> Parse(const std::string& text, const std::string& file,
                                            std::string& error);
    // Reads and parses a regular file (a FIFO or device is refused before it is read).
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
    // The time of the first "end" event, or a negative number when there is none.
    double EndTime() const;
    // The same format, one event per line; `at` and `for` keep full precision so a replay is exact.
    std::string ToJson() const;
};

}  // namespace kosmara::app
