// Death callback of an enemy craft: a kill by the player's craft raises the score and the kill count.
#pragma once
#include <cstdint>

#include "game/FlightOnDead.h"

class EnemyDead : public FlightOnDead {
    KOSMARA_COMPONENT(EnemyDead, FlightOnDead)

    int32_t ScoreAdd = 250;

    // Counts only when the killer still exists and carries PlayerManager; each message counts once.
    void OnDead(engine::Ref<engine::SceneObject> killer) override;

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("ScoreAdd", ScoreAdd,
          "Score added to the game (with one kill) when the player's craft kills this one");
    }
};
