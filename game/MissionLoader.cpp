// Places a further template of a mission at the world origin.
#include "game/MissionLoader.h"

void MissionLoader::OnStart() {
    // An unset template makes the engine log the failed instantiation; nothing is placed.
    world().Instantiate(missionObject.get(), engine::Vector3::zero(), engine::Quaternion::identity());
}
