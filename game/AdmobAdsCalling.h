// The game's one contact with the ads SDK: keeps an interstitial loaded for the HUD's advert pacing and
// offers a rewarded advert to a watch-an-advert button, logging the rewarded advert's events.
//
// Every request replaces the advert object it made before (dropping it cancels its load). The ids
// come from the ads settings (content/settings/ads.json), never from code.
#pragma once
#include <memory>

#include "engine/Engine.h"
#include "packages/ads/AdErrorEventArgs.h"
#include "packages/ads/EventArgs.h"
#include "packages/ads/InterstitialAd.h"
#include "packages/ads/Reward.h"
#include "packages/ads/RewardedAd.h"

namespace engine {
class UiText;
}

class AdmobAdsCalling : public engine::Behaviour {
    KOSMARA_COMPONENT(AdmobAdsCalling, engine::Behaviour)

private:
    // Never created: the game shows no banner.
    std::unique_ptr<ads::Advert> bannerView;
    std::unique_ptr<ads::InterstitialAd> interstitial;
    std::unique_ptr<ads::RewardedAd> rewardedAd;

public:
    // Authored with the HUD; nothing writes it.
    engine::Ref<engine::UiText> ShowLog;

    void Fields(engine::FieldVisitor& f) override;

protected:
    void OnStart() override;

public:
    // Shows the interstitial when it has loaded; in every case requests a fresh one. Spelt so in
    // content calls.
    void ShowInterstial();
    // Shows the rewarded advert when one has loaded; in every case requests a fresh one.
    void UserChoseToWatchAd();

    // Rewarded-advert events; each only writes its log line.
    void HandleRewardedAdLoaded(const ads::EventArgs& args);
    void HandleRewardedAdFailedToLoad(const ads::AdErrorEventArgs& args);
    void HandleRewardedAdOpening(const ads::EventArgs& args);
    void HandleRewardedAdFailedToShow(const ads::AdErrorEventArgs& args);
    void HandleRewardedAdClosed(const ads::EventArgs& args);
    void HandleUserEarnedReward(const ads::Reward& reward);

    // For tests and diagnostics: the adverts this component holds now (null when none).
    const ads::InterstitialAd* currentInterstitial() const { return interstitial.get(); }
    const ads::RewardedAd* currentRewardedAd() const { return rewardedAd.get(); }

private:
    void RequestInterstitial();
    void RequestRewardedAd();
};
