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
#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

namespace kosmara::app {

struct InputEvent {
    enum class Kind { Click, Key, Hold, Release, Axis, Pointer, Damage };
    Kind kind = Kind::Key;
    double at = 0;
    std::string name;     // button, key, axis, held name or tag
    double duration = 0;  // "for": hold and axis
    bool timed = false;   // "for" given (an axis without it stays set)
    float value = 0;      // axis value
    engine::Vector2 pointer;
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
    // The same format, one event per line; `at` and `for` keep full precision so a replay is exact.
    std::string ToJson() const;
};

}  // namespace kosmara::app
