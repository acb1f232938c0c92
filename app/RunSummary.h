// What a run of the game ends with: its frames and timings, the game's tallies and the state hash.
#pragma once
#include <cstdint>
#include <string>

namespace kosmara::app {

struct RunSummary {
    int64_t frames = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
    double msMedian = 0, msP99 = 0, msMax = 0;
    std::string scene;
    std::string mission;
    int64_t score = 0, kills = 0;
    int64_t totalKills = 0, totalScore = 0;
    int64_t gameOvers = 0;
    int64_t adsShown = 0;
    int64_t warnings = 0, errors = 0;
    int64_t objects = 0;  // live scene objects at the end, active or not
    std::string stateHash;

    // The summary as JSON; without the wall-clock figures when `withTimings` is false.
    std::string ToJson(bool withTimings = true) const;
};

}  // namespace kosmara::app
