// Score and kill count of the running game, and the switch of the HUD to its game-over mode.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

class GameManager : public engine::Behaviour {
    KOSMARA_COMPONENT(GameManager, engine::Behaviour)

    int32_t Score = 0;
    int32_t Killed = 0;

    void Fields(engine::FieldVisitor& f) override {
        Super::Fields(f);
        f("Score", Score, "Score of the running game; 0 at start");
        f("Killed", Killed, "Kills of the running game; 0 at start");
    }

protected:
    // Each load of the game scene starts a new count.
    void OnStart() override;

public:
    // One kill worth `score` points; both counters wrap around at the ends of the 32-bit range.
    void AddScore(int32_t score);
    // The player's craft is lost: the scene's HUD switches to game over (nothing when there is none).
    void GameOver();
};
