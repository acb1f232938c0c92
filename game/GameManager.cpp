// Score and kill count of the running game.
#include "game/GameManager.h"

#include "game/GameUI.h"

void GameManager::OnStart() {
    Score = 0;
    Killed = 0;
}

void GameManager::AddScore(int32_t score) {
    Score += score;
    Killed += 1;
}

void GameManager::GameOver() {
    if (GameUI* ui = world().FindFirst<GameUI>()) ui->Mode = 1;
}
