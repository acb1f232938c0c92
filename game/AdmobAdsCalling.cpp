// The game's contact with the ads SDK.
#include "game/AdmobAdsCalling.h"

#include <charconv>

#include "engine/ui/UiText.h"
#include "packages/ads/AdRequest.h"
#include "packages/ads/MobileAds.h"

namespace {

// The reward amount in plain decimal form, never with an exponent: "10", "2.5", "0.0001"; the shortest
// such text that reads back as the same double. The longest (the smallest denormal) needs some 330
// characters.
std::string FormatAmount(double amount) {
    char buffer[512];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, amount, std::chars_format::fixed);
    // The conversion fails only when the text does not fit, and 512 characters hold the longest
    // double, so the fallback is a precaution.
    if (ec != std::errc()) return std::to_string(amount);
    // std::to_chars writes no terminating null, so the string is built from the range up to end.
    return std::string(buffer, end);
}

}  // namespace

void AdmobAdsCalling::Fields(engine::FieldVisitor& f) {
    Super::Fields(f);
    f("ShowLog", ShowLog, "Text authored with the HUD for advert messages; nothing writes it");
}

void AdmobAdsCalling::OnStart() {
    // Only the interstitial is requested at start; rewardedAd stays null until the first
    // UserChoseToWatchAd.
    ads::MobileAds::Initialize(world(), ads::MobileAds::Settings(world()).appId);
    RequestInterstitial();
}

void AdmobAdsCalling::RequestInterstitial() {
    // The new advert is constructed before the assignment destroys the old one, so both exist for
    // a moment.
    interstitial = std::make_unique<ads::InterstitialAd>(
        world(), ads::MobileAds::Settings(world()).interstitialAdUnitId);
    interstitial->LoadAd(ads::AdRequest::Builder().Build());
}

void AdmobAdsCalling::ShowInterstial() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    RequestInterstitial();
}

void AdmobAdsCalling::RequestRewardedAd() {
    rewardedAd =
        std::make_unique<ads::RewardedAd>(world(), ads::MobileAds::Settings(world()).rewardedAdUnitId);
    // Handlers belong to one advert object, so each replacement needs all six added again. They
    // are added before LoadAd so that no load result can arrive unheard.
    rewardedAd->OnAdLoaded.Add(*this, &AdmobAdsCalling::HandleRewardedAdLoaded);
    rewardedAd->OnAdFailedToLoad.Add(*this, &AdmobAdsCalling::HandleRewardedAdFailedToLoad);
    rewardedAd->OnAdOpening.Add(*this, &AdmobAdsCalling::HandleRewardedAdOpening);
    rewardedAd->OnAdFailedToShow.Add(*this, &AdmobAdsCalling::HandleRewardedAdFailedToShow);
    rewardedAd->OnUserEarnedReward.Add(*this, &AdmobAdsCalling::HandleUserEarnedReward);
    rewardedAd->OnAdClosed.Add(*this, &AdmobAdsCalling::HandleRewardedAdClosed);
    rewardedAd->LoadAd(ads::AdRequest::Builder().Build());
}

void AdmobAdsCalling::UserChoseToWatchAd() {
    // The first call finds rewardedAd null, shows nothing and only starts a load; a later call
    // shows that advert if it has loaded by then, and requests the next.
    if (rewardedAd && rewardedAd->IsLoaded()) rewardedAd->Show();
    RequestRewardedAd();
}

void AdmobAdsCalling::HandleRewardedAdLoaded(const ads::EventArgs&) {
    world().log().Info("HandleRewardedAdLoaded event received");
}

void AdmobAdsCalling::HandleRewardedAdFailedToLoad(const ads::AdErrorEventArgs& args) {
    world().log().Info("HandleRewardedAdFailedToLoad event received with message: " + args.Message);
}

void AdmobAdsCalling::HandleRewardedAdOpening(const ads::EventArgs&) {
    world().log().Info("HandleRewardedAdOpening event received");
}

void AdmobAdsCalling::HandleRewardedAdFailedToShow(const ads::AdErrorEventArgs& args) {
    world().log().Info("HandleRewardedAdFailedToShow event received with message: " + args.Message);
}

void AdmobAdsCalling::HandleRewardedAdClosed(const ads::EventArgs&) {
    world().log().Info("HandleRewardedAdClosed event received");
}

void AdmobAdsCalling::HandleUserEarnedReward(const ads::Reward& reward) {
    // The logged name differs from the method's, so search logs for HandleRewardedAdRewarded. An
    // Amount of 2.5 with Type "coins" ends the line with "for 2.5 coins".
    world().log().Info("HandleRewardedAdRewarded event received for " + FormatAmount(reward.Amount) + " " +
                       reward.Type);
}
