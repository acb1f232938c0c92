// What interstitial and rewarded adverts share: an ad unit, loading with a request, showing once loaded.
//
// An advert belongs to whoever made it (a component keeps it in a std::unique_ptr); dropping it
// cancels a load that is still running, and its load events never arrive. Once shown, the
// presentation belongs to the SDK: its opening, reward and closed events still reach the handlers
// that were subscribed at Show, even if the advert object is replaced right after (as the game does).
// Events arrive in the update phase of a later frame, never inside the call that caused them.
#pragma once
#include <cstdint>
#include <string>

#include "packages/ads/AdErrorEventArgs.h"
#include "packages/ads/AdEvent.h"
#include "packages/ads/AdRequest.h"
#include "packages/ads/AdState.h"
#include "packages/ads/EventArgs.h"

namespace engine {
class World;
}

namespace ads {

class AdsSystem;

enum class AdFormat : uint8_t { Interstitial, Rewarded };

class Advert {
public:
    Advert(const Advert&) = delete;
    Advert& operator=(const Advert&) = delete;
    virtual ~Advert();

    // Starts loading; a load already running is replaced and never completes.
    void LoadAd(const AdRequest& request);
    // True once the loaded event has been delivered, until the advert is shown.
    bool IsLoaded() const { return state_ == AdState::Loaded; }
    // Shows a loaded advert; does nothing otherwise.
    void Show();

    const std::string& adUnitId() const { return adUnitId_; }
    AdFormat format() const { return format_; }
    AdState state() const { return state_; }

    AdEvent<EventArgs> OnAdLoaded;
    AdEvent<AdErrorEventArgs> OnAdFailedToLoad;
    AdEvent<EventArgs> OnAdOpening;
    AdEvent<AdErrorEventArgs> OnAdFailedToShow;
    AdEvent<EventArgs> OnAdClosed;

protected:
    Advert(engine::World& world, std::string adUnitId, AdFormat format);

private:
    friend class AdsSystem;
    AdsSystem* system_;  // null once the world's ads system is gone
    uint32_t slot_ = 0;
    uint64_t loadSequence_ = 0;  // the load whose result is awaited
    std::string adUnitId_;
    AdFormat format_;
    AdState state_ = AdState::Idle;
};

}  // namespace ads
