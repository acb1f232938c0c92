// Applies input events to a running world: keys, named buttons, UI and on-screen buttons, axes,
// the pointer and scripted damage. The script and the bot both act only through this, so a recorded
// run replays through exactly the same calls.
#pragma once
#include <string>
#include <vector>

#include "app/InputScript.h"

namespace engine {
class World;
}

namespace kosmara::app {

class Controls {
public:
    explicit Controls(engine::World& world) : world_(world) {}

    // Applies `e` now (before the frame whose time reaches e.at); timed holds and axes are released
    // by Release() once their time is up. Returns false, with a warning in the log, when the event
    // names nothing in the scene.
    bool Apply(const InputEvent& e);
    // Ends holds, axes and one-frame key presses whose time has come (frame time `now`).
    void ReleaseDue(double now);
    // Releases a hold started by Apply before its time (a "release" event; the bot lets go of fire).
    // A key matches by key, whatever the case of its name. False when nothing of that name is held.
    bool ReleaseHold(const std::string& name);

private:
    struct Pending {
        enum class What { Key, Button, TouchButton, VirtualAxis, InputAxis } what;
        std::string name;
        double until;  // frame time at which it ends
    };
    bool Press(const std::string& name, double until);
    void End(const Pending& p);
    // The held (not axis) entry of pending_ that `name` names, or -1.
    long FindHold(const std::string& name) const;

    engine::World& world_;
    std::vector<Pending> pending_;
};

// A UI button of the loaded scene whose click calls Mainmeu.StartGame: a mission of the menu.
struct MissionButton {
    std::string button;   // its object name, which `--mission` takes
    std::string mission;  // the StartGame argument ("Mission1"), empty when the call has none
};
std::vector<MissionButton> MissionButtonsOf(engine::World& world);
// Their object names.
std::vector<std::string> MissionButtons(engine::World& world);

}  // namespace kosmara::app
