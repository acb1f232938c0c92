// Score and kill count of the running game.
#include "game/GameManager.h"

#include "engine/math/Mathf.h"
#include "game/GameUI.h"

void GameManager::OnStart() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int32_t score) {
    // The counters wrap around as 32-bit ints do (past 2147483647 comes -2147483648) rather than
    // overflow, which C++ leaves undefined.
    Score = engine::Mathf::WrappingAdd(Score, score);
    Killed = engine::Mathf::WrappingAdd(Killed, 1);
}

void GameManager::GameOver() {
    if (GameUI* ui = world().FindFirst<GameUI>()) ui->Mode = 1;
}
