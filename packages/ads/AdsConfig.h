// Settings of the simulated ads SDK: the ids the game uses and how the simulated network behaves.
//
// Read from <content root>/settings/ads.json:
//   { "appId": "...", "interstitialAdUnitId": "...", "rewardedAdUnitId": "...",
//     "network": { "loadLatency": 0.5, "fillRate": 1, "noFillMessage": "No fill",
//                  "showFailMessage": "", "reward": { "type": "coins", "amount": 10 } } }
// Every key is optional; a missing one keeps its default, a missing file leaves the ids empty (then
// every load fails, saying where to set them). Problems are logged with the file and the key.
#pragma once
#include <string>
#include <vector>

#include "engine/data/ContentError.h"
#include "engine/data/JsonText.h"

#include "packages/ads/Reward.h"

namespace engine {
class Log;
struct WorldOptions;
}  // namespace engine

namespace ads {

class AdsConfig {
public:
    std::string appId;
    std::string interstitialAdUnitId;
    std::string rewardedAdUnitId;

    // Seconds of game time from LoadAd to the loaded (or failed) event.
    float loadLatency = 0.5f;
    // Share of loads that fill, in [0, 1]; the rest fail with noFillMessage.
    float fillRate = 1.0f;
    std::string noFillMessage = "No fill";
    // When not empty, every show fails with this message instead of opening.
    std::string showFailMessage;
    Reward reward{"coins", 10};

    // The file the settings came from (empty when none was found).
    std::string source;

    // <contentRoot>/settings/ads.json; an empty root falls back to $KOSMARA_CONTENT_DIR, then to
    // the content folder of the source tree.
    static std::string PathFor(const engine::WorldOptions& options);
    static AdsConfig Load(const std::string& path, engine::Log& log);
    static AdsConfig FromJson(const std::string& text, const std::string& path, engine::Log& log);
    // For the content check: what FromJson would report as errors, located in `file`.
    static std::vector<engine::ContentError> Check(const engine::Json& doc, const std::string& file);

private:
    static AdsConfig Read(const engine::Json& doc, const std::string& path, engine::Log* log,
                          std::vector<engine::ContentError>* errors);
};

}  // namespace ads
