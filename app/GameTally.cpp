/*
 * Counts a run's game overs, kills, score and adverts from its log lines and from the world after
 * each frame. Totals build up across games, so Fill belongs at the end of the run.
 */
#include "app/GameTally.h"

#include "app/RunSummary.h"
#include "engine/Engine.h"
#include "game/GameManager.h"
#include "game/GameUI.h"

namespace kosmara::app {

void GameTally::OnLog(const engine::LogEntry& e) {
    if (e.message.rfind("ads: interstitial shown", 0) == 0) ++adsShown_;
}

void GameTally::AfterFrame(engine::World& world) {
    // A game over is the game UI turning to its game-over mode; one per game UI object.
    if (GameUI* ui = world.FindFirst<GameUI>(); ui && ui->Mode == 1 && lastGameUi_.get() != &ui->object()) {
        lastGameUi_ = ui->object();
        ++gameOvers_;
    }
    if (GameManager* gm = world.FindFirst<GameManager>()) {
        if (lastManager_.get() != &gm->object()) {
            lastManager_ = gm->object();
            lastKills_ = lastScore_ = 0;
        }
        // Only the growth since the last frame is added. Kills of 5, then 8, then 2 under a new
        // manager add 5, 3 and 2, making 10.
        totalKills_ += gm->Killed - lastKills_;
        totalScore_ += gm->Score - lastScore_;
        lastKills_ = gm->Killed;
        lastScore_ = gm->Score;
    }
}

void GameTally::Fill(engine::World& world, RunSummary& s) const {
    if (GameManager* gm = world.FindFirst<GameManager>()) {
        s.score = gm->Score;
        s.kills = gm->Killed;
    }
    s.totalKills = totalKills_;
    s.totalScore = totalScore_;
    s.gameOvers = gameOvers_;
    s.adsShown = adsShown_;
}

}  // namespace kosmara::app
