// The simulated ad network of a world: settings, loads in flight, presentations, and their events.
//
// Each frame, in the update phase after OnUpdate, it delivers what is due: a load's loaded or
// failed event once `loadLatency` seconds of game time have passed since LoadAd (never in the frame
// of the call), and a shown advert's events one per frame from the frame after Show: opening, then
// (rewarded) the reward, then closed. Loads are delivered in the order they were started, then
// presentations in the order they were shown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/WorldSystem.h"
#include "packages/ads/AdErrorEventArgs.h"
#include "packages/ads/AdEvent.h"
#include "packages/ads/AdsConfig.h"
#include "packages/ads/Advert.h"
#include "packages/ads/EventArgs.h"
#include "packages/ads/Reward.h"

namespace engine {
class World;
}

namespace ads {

class AdsSystem final : public engine::WorldSystem {
public:
    explicit AdsSystem(engine::World& world);
    ~AdsSystem() override;

    // The settings read when the system was made; tests and tools may change the network part.
    AdsConfig& config() { return config_; }
    const AdsConfig& config() const { return config_; }

    void Initialize(const std::string& appId);
    bool initialized() const { return initializations_ > 0; }
    int initializations() const { return initializations_; }
    const std::string& appId() const { return appId_; }

    int interstitialsShown() const { return interstitialsShown_; }
    int rewardedShown() const { return rewardedShown_; }
    int shownCount() const { return interstitialsShown_ + rewardedShown_; }
    // Loads started and not yet delivered, of adverts that still exist.
    int pendingLoads() const;

    void OnFrameUpdate(engine::World& world) override;

private:
    friend class Advert;
    struct PendingLoad {
        uint32_t slot;
        uint32_t generation;
        uint64_t sequence;
        uint64_t frame;
        double due;
        bool fills;
    };
    struct Slot {
        Advert* advert = nullptr;
        uint32_t generation = 0;
    };
    // A shown advert: the handlers it had at Show, and the events still to deliver.
    struct Presentation {
        AdFormat format;
        std::string adUnitId;
        AdEvent<EventArgs> opening;
        AdEvent<AdErrorEventArgs> failedToShow;
        AdEvent<Reward> reward;
        AdEvent<EventArgs> closed;
        bool fails = false;
        std::string failMessage;
        Reward grant;
        int step = 0;
        uint64_t lastFrame;
    };

    void Register(Advert& a);
    void Unregister(Advert& a);
    void StartLoad(Advert& a);
    void StartShow(Advert& a);
    Advert* Resolve(uint32_t slot, uint32_t generation) const;
    void DeliverLoads(engine::World& world, uint64_t frame, double now);
    void DeliverPresentations(engine::World& world, uint64_t frame);
    static const char* FormatName(AdFormat f) {
        return f == AdFormat::Interstitial ? "interstitial" : "rewarded";
    }

    engine::World& world_;
    AdsConfig config_;
    engine::Random fill_;  // its own generator, so adverts never shift the game's random sequence
    std::string appId_;
    int initializations_ = 0;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<PendingLoad> loads_;
    std::vector<std::unique_ptr<Presentation>> presentations_;
    uint64_t nextSequence_ = 1;
    int interstitialsShown_ = 0;
    int rewardedShown_ = 0;
};

}  // namespace ads
