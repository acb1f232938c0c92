// The game's tallies over a whole run, watched from outside the game: game overs, the kills and score
// of every game (a restart brings a new GameManager whose counters start again at 0), the adverts
// shown, and the score and kills of the game running at the end.
#pragma once
#include <cstdint>

#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class World;
struct LogEntry;
}  // namespace engine

namespace kosmara::app {

struct RunSummary;

class GameTally {
public:
    // Every log line of the run: adverts are counted from theirs.
    void OnLog(const engine::LogEntry& e);
    // After each frame.
    void AfterFrame(engine::World& world);
    // Writes the tallies into `s`.
    void Fill(engine::World& world, RunSummary& s) const;

private:
    engine::Ref<engine::SceneObject> lastGameUi_, lastManager_;
    int64_t lastKills_ = 0, lastScore_ = 0;
    int64_t gameOvers_ = 0, totalKills_ = 0, totalScore_ = 0, adsShown_ = 0;
};

}  // namespace kosmara::app
