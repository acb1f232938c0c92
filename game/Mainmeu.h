// The main menu's mission picker: remembers the chosen mission for the game scene and opens it.
#pragma once
#include <optional>
#include <string>

#include "engine/Engine.h"

// Spelt so in content and its UI calls ("Mainmeu.StartGame(...)").
class Mainmeu : public engine::Behaviour {
    KOSMARA_COMPONENT(Mainmeu, engine::Behaviour)

    // The mission chosen in the menu, for the whole process: it outlives every scene load. Unset
    // (no choice yet, or cleared by the game-over menu) is not the same as an empty name.
    static std::optional<std::string> ActiveSceneName;
    // Back to "no choice made" (tests, and a fresh run of the runner).
    static void ResetActiveSceneName() { ActiveSceneName.reset(); }

    // Bound to the mission buttons, each with its mission name.
    void StartGame(std::string name);
};
