// The game scene's bootstrap: places the chosen mission's template at the origin, then removes itself.
#pragma once
#include <string>

#include "engine/Engine.h"

class LoadGameSceneWithPrefab : public engine::Behaviour {
    KOSMARA_COMPONENT(LoadGameSceneWithPrefab, engine::Behaviour)

    // Where mission templates live among the resources.
    static constexpr const char* kMissionFolder = "Prefab/Scenes/";
    // The mission used when none was chosen in the menu.
    static constexpr const char* kFallbackMission = "MainMenu";

    // The resource path of the mission the game scene opens with now.
    static std::string MissionPath();

protected:
    void OnStart() override;
};
