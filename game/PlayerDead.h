// Death callback of the player's craft: the game is over.
#pragma once
#include "game/FlightOnDead.h"

class PlayerDead : public FlightOnDead {
    KOSMARA_COMPONENT(PlayerDead, FlightOnDead)

    // Calls GameOver on the scene's GameManager (when there is one), then the base callback.
    void OnDead(engine::Ref<engine::SceneObject> killer) override;
};
