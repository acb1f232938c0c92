// ScriptNames: what an input script may name, so a misspelt key, button, axis or tag is refused before
// a run starts instead of being skipped with a warning somewhere in the middle of it.
//
// Keys come from the input service's key names, buttons and axes from its configuration and the
// joystick package's axes; on-screen and UI buttons, joystick axes and tags from every scene of the
// build list and every template of the content, read in a quiet world of their own so the run's world
// and log see none of it.
#pragma once
#include <functional>
#include <set>
#include <string>

#include "app/InputScript.h"

namespace engine {
class World;
}

namespace kosmara::app {

class ScriptNames {
public:
    // Gathers the names from `contentDir` (empty: the built-in content).
    static ScriptNames Gather(const std::string& contentDir);

    // "FILE: event N: no key named "Fo"" for the first event that names nothing known; empty when all do.
    std::string Check(const InputScript& script, const std::string& file) const;

    std::set<std::string, std::less<>> inputButtons, inputAxes, joystickAxes;
    std::set<std::string, std::less<>> buttons;    // objects with a UI or on-screen button: clicks
    std::set<std::string, std::less<>> holdables;  // objects with an on-screen button: holds
    std::set<std::string, std::less<>> tags;
    bool contentBroken = false;  // some content file failed to load, so names may be missing

private:
    std::string Problem(const InputEvent& e) const;
};

}  // namespace kosmara::app
