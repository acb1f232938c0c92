// The game scene's bootstrap.
#include "game/LoadGameSceneWithPrefab.h"

#include "engine/content/Resources.h"
#include "game/Mainmeu.h"

std::string LoadGameSceneWithPrefab::MissionPath() {
    // The name is appended as it is: an empty one gives the folder itself, which loads nothing.
    return std::string(kMissionFolder) + Mainmeu::ActiveSceneName.value_or(kFallbackMission);
}

void LoadGameSceneWithPrefab::OnStart() {
    // The mission name is outside input; the resource layer refuses paths that leave the content root
    // and logs why, so a bad name ends here like a missing template.
    const engine::SceneObject* mission = world().resources().Load(MissionPath());
    engine::SceneObject* instance = world().Instantiate(mission);
    if (!instance) return;  // the failure is in the log; the scene runs without a mission
    instance->transform().SetPositionAndRotation(engine::Vector3::zero(), engine::Quaternion::identity());
    world().Destroy(this);
}
