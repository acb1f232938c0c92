// The advert component: the SDK set-up, the interstitial kept loaded and shown on request, and the
// rewarded advert with its six logged events.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameFlowWorld.h"
#include "game/AdmobAdsCalling.h"
#include "packages/ads/AdsSystem.h"

namespace kosmara::testing {
namespace {

// The ads settings are the content folder's (content/settings/ads.json); the network is set per test.
class AdmobAdsCallingTest : public GameFlowWorld {
protected:
    AdmobAdsCallingTest() : ads_(&world->System<ads::AdsSystem>()) {}

    AdmobAdsCalling& MakeAdverts() {
        adverts = &MakeWith<AdmobAdsCalling>("HUD");
        Frame();  // starts
        return *adverts;
    }
    ads::AdsSystem& ads() { return *ads_; }
    // Long enough for any load of the configured latency to complete.
    void WaitForLoads() { RunFor(ads().config().loadLatency + 0.1f); }
    // The index of the first log line that reads `text` exactly, or -1.
    int LineIndex(const std::string& text) const {
        const auto& e = world->log().Entries();
        auto it =
            std::find_if(e.begin(), e.end(), [&](const engine::LogEntry& x) { return x.message == text; });
        return it == e.end() ? -1 : static_cast<int>(it - e.begin());
    }

    AdmobAdsCalling* adverts = nullptr;

private:
    ads::AdsSystem* ads_;
};

TEST_F(AdmobAdsCallingTest, StartInitialisesTheSdkWithTheSettingsIdsAndLoadsAnInterstitial) {
    MakeAdverts();
    ASSERT_FALSE(ads().config().appId.empty()) << "content/settings/ads.json sets the ids";
    EXPECT_EQ(ads().initializations(), 1);
    EXPECT_EQ(ads().appId(), ads().config().appId);
    ASSERT_NE(adverts->currentInterstitial(), nullptr);
    EXPECT_EQ(adverts->currentInterstitial()->adUnitId(), ads().config().interstitialAdUnitId);
    EXPECT_EQ(ads().pendingLoads(), 1);
    EXPECT_EQ(adverts->currentRewardedAd(), nullptr);  // none until the first watch request
    WaitForLoads();
    EXPECT_TRUE(adverts->currentInterstitial()->IsLoaded());
}

TEST_F(AdmobAdsCallingTest, ShowInterstialShowsOnlyALoadedAdvertAndAlwaysRequestsANewOne) {
    MakeAdverts();
    // Twice before any load completes: nothing shown, and one interstitial loading, the newest.
    adverts->ShowInterstial();
    const ads::InterstitialAd* first = adverts->currentInterstitial();
    adverts->ShowInterstial();
    EXPECT_NE(adverts->currentInterstitial(), first);
    EXPECT_EQ(ads().pendingLoads(), 1);
    EXPECT_EQ(adverts->currentInterstitial()->state(), ads::AdState::Loading);
    WaitForLoads();
    EXPECT_EQ(ads().shownCount(), 0);
    ASSERT_TRUE(adverts->currentInterstitial()->IsLoaded());
    // Loaded: shown, and the next one starts loading at once.
    adverts->ShowInterstial();
    EXPECT_EQ(ads().interstitialsShown(), 1);
    EXPECT_EQ(adverts->currentInterstitial()->state(), ads::AdState::Loading);
    EXPECT_EQ(ads().pendingLoads(), 1);
    Frames(3);
    EXPECT_TRUE(LogHas("ads: interstitial shown"));
}

TEST_F(AdmobAdsCallingTest, TheFirstWatchRequestOnlyLoadsAndTheNextShowsWithEveryEventLogged) {
    MakeAdverts();
    adverts->UserChoseToWatchAd();
    ASSERT_NE(adverts->currentRewardedAd(), nullptr);
    EXPECT_EQ(adverts->currentRewardedAd()->adUnitId(), ads().config().rewardedAdUnitId);
    EXPECT_EQ(ads().rewardedShown(), 0);
    WaitForLoads();
    EXPECT_EQ(LogLinesEqual("HandleRewardedAdLoaded event received"), 1);
    adverts->UserChoseToWatchAd();
    EXPECT_EQ(ads().rewardedShown(), 1);
    Frames(5);
    const int opening = LineIndex("HandleRewardedAdOpening event received");
    const int reward = LineIndex("HandleRewardedAdRewarded event received for 10 coins");
    const int closed = LineIndex("HandleRewardedAdClosed event received");
    ASSERT_GE(opening, 0) << LogText();
    EXPECT_LT(opening, reward);
    EXPECT_LT(reward, closed);
    // The press after a show has requested the next advert, which loads in its own time.
    WaitForLoads();
    EXPECT_EQ(LogLinesEqual("HandleRewardedAdLoaded event received"), 2);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AdmobAdsCallingTest, FailuresAreOnlyLogged) {
    ads().config().fillRate = 0;
    ads().config().noFillMessage = "No fill in this sector";
    MakeAdverts();
    adverts->UserChoseToWatchAd();
    WaitForLoads();
    EXPECT_EQ(
        LogLinesEqual("HandleRewardedAdFailedToLoad event received with message: No fill in this sector"), 1);
    adverts->UserChoseToWatchAd();  // not loaded: nothing shown, a new request
    EXPECT_EQ(ads().rewardedShown(), 0);
    adverts->ShowInterstial();
    EXPECT_EQ(ads().interstitialsShown(), 0);

    ads().config().fillRate = 1;
    ads().config().showFailMessage = "Display busy";
    adverts->UserChoseToWatchAd();
    WaitForLoads();
    adverts->UserChoseToWatchAd();
    Frames(3);
    EXPECT_EQ(LogLinesEqual("HandleRewardedAdFailedToShow event received with message: Display busy"), 1);
    EXPECT_EQ(Errors(), 0) << LogText();
}

TEST_F(AdmobAdsCallingTest, TheRewardLineHasTheAmountASpaceAndTheType) {
    MakeAdverts();
    struct Case {
        double amount;
        const char* type;
        const char* line;
    };
    const Case cases[] = {
        {10, "coins", "HandleRewardedAdRewarded event received for 10 coins"},
        {2.5, "gems", "HandleRewardedAdRewarded event received for 2.5 gems"},
        {0, "", "HandleRewardedAdRewarded event received for 0 "},
        // Plain decimals, never an exponent.
        {0.0001, "gems", "HandleRewardedAdRewarded event received for 0.0001 gems"},
        {1e21, "coins", "HandleRewardedAdRewarded event received for 1000000000000000000000 coins"},
        {-0.5, "debt", "HandleRewardedAdRewarded event received for -0.5 debt"},
    };
    for (const Case& c : cases) {
        adverts->HandleUserEarnedReward(ads::Reward{c.type, c.amount});
        EXPECT_EQ(LogLinesEqual(c.line), 1) << LogText();
    }
}

}  // namespace
}  // namespace kosmara::testing
