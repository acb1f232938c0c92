// Applies input events to a running world: keys, named buttons, UI and on-screen buttons, axes,
// the pointer and scripted damage. The script and the bot both act only through this, so a recorded
// run replays through exactly the same calls.
#pragma once
#include <map>
#include <string>
#include <unordered_map>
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
    // Back to the main menu with no mission chosen (the pause menu's Main menu, a "mainMenu" event).
    static void ToMainMenu(engine::World& world);

private:
    struct Pending {
        enum class What { Key, Button, TouchButton, VirtualAxis, InputAxis } what;
        std::string name;
        double until;          // frame time at which it ends
        std::string identity;  // what it holds: a key whatever the case of its name, else the name
    };
    bool Press(const std::string& name, double until);
    void Add(Pending p);
    void End(const Pending& p);
    // The held (not axis) entry of pending_ that `name` names, or -1.
    long FindHold(const std::string& name) const;
    static std::string IdentityOf(const std::string& name);

    engine::World& world_;
    // Presses and holds in the order applied, with a count per identity so a lookup of something not
    // held costs nothing; axes by name, since a new value replaces the old one's end. Due entries are
    // released in one pass, so many events at one moment cost linear time.
    std::vector<Pending> pending_;
    std::unordered_map<std::string, int> held_;
    std::map<std::string, Pending, std::less<>> axes_;
    std::vector<Pending> due_;  // scratch of ReleaseDue, kept to avoid an allocation per frame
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
