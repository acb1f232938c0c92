// The runner's bot: plays the game the way a player would, only through the on-screen controls.
//
// In the main menu it clicks the first mission button. In a mission it turns the player's craft
// toward the nearest target (the current launcher's target tags), leading it, by the three virtual
// joystick axes; holds the fire button when roughly aligned and in range; presses the weapon-switch
// button when the current launcher is empty. After a game over it clicks "Restart" two seconds later.
#pragma once
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "engine/core/Ref.h"

namespace engine {
class World;
class SceneObject;
}  // namespace engine

namespace kosmara::app {

class BotPilot {
public:
    // What the bot does in the frame about to run at game time `now`: events to apply, in order, and
    // the names of holds it lets go of (before the events).
    struct Actions {
        std::vector<std::string> releases;
        std::vector<InputEvent> events;
    };
    Actions Decide(engine::World& world, double now, bool missionChosen);

    float fireRange = 700;  // world units
    float fireConeDegrees = 8;
    float steerGain = 3;
    double restartDelay = 2;  // seconds after a game over

private:
    void Axis(Actions& a, double now, const char* name, float value, float& last);
    engine::Ref<engine::SceneObject> gameUi_;
    double gameOverAt_ = -1;
    bool restartClicked_ = false;
    std::string fireHeld_;  // name of the held fire button, empty when not held
    double nextSwitch_ = 0;
    float h_ = 0, v_ = 0, m_ = 0;
};

}  // namespace kosmara::app
