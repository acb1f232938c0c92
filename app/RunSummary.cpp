/*
 * Turns a run's final figures into indented JSON text, with the keys in the order they are
 * assigned because ordered_json keeps insertion order.
 */
#include "app/RunSummary.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace kosmara::app {

std::string RunSummary::ToJson(bool withTimings) const {
    nlohmann::ordered_json j;
    j["frames"] = frames;
    // Rounded to a millionth of a second, so 12.34567891 is written as 12.345679.
    j["gameSeconds"] = std::round(gameSeconds * 1e6) / 1e6;
    if (withTimings) {
        j["wallSeconds"] = wallSeconds;
        j["msPerFrame"] = {{"median", msMedian}, {"p99", msP99}, {"max", msMax}};
    }
    j["scene"] = scene;
    j["mission"] = mission;
    j["score"] = score;
    j["kills"] = kills;
    j["totalKills"] = totalKills;
    j["totalScore"] = totalScore;
    j["gameOvers"] = gameOvers;
    j["adsShown"] = adsShown;
    j["warnings"] = warnings;
    j["errors"] = errors;
    j["objects"] = objects;
    j["stateHash"] = stateHash;
    return j.dump(2);
}

}  // namespace kosmara::app
