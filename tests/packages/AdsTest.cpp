// The simulated ads SDK: load timing, replacement, failures, show paths and the rewarded event order.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "packages/ads/AdsSystem.h"
#include "packages/ads/InterstitialAd.h"
#include "packages/ads/MobileAds.h"
#include "packages/ads/RewardedAd.h"
#include "support/TestWorld.h"

using namespace engine;
using Strings = std::vector<std::string>;

namespace {

// Subscribes like the game's advert component and records each event with its frame.
class AdReceiver : public Behaviour {
    KOSMARA_COMPONENT(AdReceiver, Behaviour)

    Strings record;
    void Note(const std::string& what) {
        // The frame number makes one comparison check both order and timing: "loaded@5" is a load
        // delivered in frame 5.
        record.push_back(what + "@" + std::to_string(world().time().frameCount()));
    }
    void Loaded(const ads::EventArgs&) { Note("loaded"); }
    void FailedToLoad(const ads::AdErrorEventArgs& a) { Note("failedToLoad:" + a.Message); }
    void Opening(const ads::EventArgs&) { Note("opening"); }
    void FailedToShow(const ads::AdErrorEventArgs& a) { Note("failedToShow:" + a.Message); }
    void Earned(const ads::Reward& r) {
        // A stream writes an amount of 10 as "10", where std::to_string would write a
        // floating-point value as "10.000000".
        std::ostringstream s;
        s << "reward:" << r.Amount << " " << r.Type;
        Note(s.str());
    }
    // Takes no argument, unlike the other handlers; OnAdClosed accepts this form as well.
    void Closed() { Note("closed"); }

    void Subscribe(ads::Advert& a) {
        a.OnAdLoaded.Add(*this, &AdReceiver::Loaded);
        a.OnAdFailedToLoad.Add(*this, &AdReceiver::FailedToLoad);
        a.OnAdOpening.Add(*this, &AdReceiver::Opening);
        a.OnAdFailedToShow.Add(*this, &AdReceiver::FailedToShow);
        // Only a rewarded advert has this event. For an interstitial the cast gives null and the
        // step is skipped, so one Subscribe serves both kinds.
        if (auto* r = dynamic_cast<ads::RewardedAd*>(&a))
            r->OnUserEarnedReward.Add(*this, &AdReceiver::Earned);
        a.OnAdClosed.Add(*this, &AdReceiver::Closed);
    }
};

// Gives each test a world whose simulated network is predictable: loads take 0.5 s and always
// fill, showing succeeds, and the reward is 10 coins. Tests change single values through config()
// before they load or show.
class AdsTest : public kosmara::testing::TestWorld {
protected:
    AdsTest() {
        Ads().config().loadLatency = 0.5f;
        Ads().config().fillRate = 1;
        Ads().config().showFailMessage.clear();
        Ads().config().reward = {"coins", 10};
    }
    ads::AdsSystem& Ads() { return world->System<ads::AdsSystem>(); }
    AdReceiver& Receiver() { return MakeWith<AdReceiver>("Ads"); }
    static ads::AdRequest Request() { return ads::AdRequest::Builder().Build(); }
    // Loads `a` and runs frames until its result has been delivered.
    void LoadNow(ads::Advert& a) {
        a.LoadAd(Request());
        // The limit of 100 frames, 10 s of game time, ends the loop if a load never finishes. With
        // the fixture's latency it takes five frames, so a show that follows a first load happens
        // after frame 5.
        for (int i = 0; i < 100 && a.state() == ads::AdState::Loading; ++i)
            Frame(0.1f);
    }
};

TEST_F(AdsTest, SettingsComeFromTheContentFile) {
    // The constructor has overwritten the network values, so only the source path and the ids,
    // which it leaves alone, say something about the file.
    const ads::AdsConfig& c = ads::MobileAds::Settings(*world);
    EXPECT_NE(c.source.find("settings/ads.json"), std::string::npos);
    EXPECT_FALSE(c.appId.empty());
    EXPECT_FALSE(c.interstitialAdUnitId.empty());
    // The default configuration uses one ad unit for both requests.
    EXPECT_EQ(c.rewardedAdUnitId, c.interstitialAdUnitId);
    EXPECT_EQ(Warnings() + Errors(), 0) << LogText();
}

TEST_F(AdsTest, InitializeRecordsTheApplicationId) {
    ads::MobileAds::Initialize(*world, "app-1");
    EXPECT_TRUE(Ads().initialized());
    EXPECT_EQ(Ads().appId(), "app-1");
    EXPECT_TRUE(LogHas("ads: initialised (app app-1)"));
}

TEST_F(AdsTest, LoadCompletesAfterTheLatency) {
    AdReceiver& r = Receiver();
    ads::InterstitialAd ad(*world, "unit-a");
    r.Subscribe(ad);
    ad.LoadAd(Request());
    EXPECT_FALSE(ad.IsLoaded());
    Frames(4, 0.1f);  // 0.4 s
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(r.record.empty());
    Frame(0.1f);  // 0.5 s, frame 5
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(r.record, Strings{"loaded@5"});
}

TEST_F(AdsTest, ZeroLatencyStillWaitsForTheNextUpdatePhase) {
    // Even without a delay the result must not come from inside LoadAd(); the caller gets control
    // back first, with the advert still loading.
    Ads().config().loadLatency = 0;
    ads::InterstitialAd ad(*world, "unit-a");
    ad.LoadAd(Request());
    EXPECT_FALSE(ad.IsLoaded());
    Frame();
    EXPECT_TRUE(ad.IsLoaded());
}

TEST_F(AdsTest, SecondLoadOnTheSameAdvertReplacesTheFirst) {
    AdReceiver& r = Receiver();
    ads::RewardedAd ad(*world, "unit-r");
    r.Subscribe(ad);
    ad.LoadAd(Request());
    Frames(3, 0.1f);
    // The second call restarts the wait. The first load would have been delivered in frame 5; the
    // new one is due five frames after frame 3.
    ad.LoadAd(Request());  // at 0.3 s: due at 0.8 s, the first never completes
    Frames(4, 0.1f);
    EXPECT_FALSE(ad.IsLoaded());
    Frame(0.1f);
    EXPECT_TRUE(ad.IsLoaded());
    // Leaves time for a second delivery, which the single "loaded@8" then rules out.
    Frames(10, 0.1f);
    EXPECT_EQ(r.record, Strings{"loaded@8"});
}

TEST_F(AdsTest, ReplacedAdvertObjectDeliversNothing) {
    // ShowInterstial twice before any load completes: one interstitial left loading.
    AdReceiver& r = Receiver();
    // Held by pointer so that the move below destroys this advert while its load is still pending.
    auto first = std::make_unique<ads::InterstitialAd>(*world, "unit-a");
    r.Subscribe(*first);
    first->LoadAd(Request());
    Frame(0.1f);
    auto second = std::make_unique<ads::InterstitialAd>(*world, "unit-a");
    r.Subscribe(*second);
    second->LoadAd(Request());
    first = std::move(second);  // drops the first object
    // The load of the destroyed advert is dropped with it and leaves only the second one waiting.
    EXPECT_EQ(Ads().pendingLoads(), 1);
    Frames(10, 0.1f);
    // The second load began after frame 1, so it arrives in frame 6. A "loaded@5" would have come
    // from the first object.
    EXPECT_EQ(r.record, Strings{"loaded@6"});
}

TEST_F(AdsTest, LoadFailuresCarryTheNetworkMessage) {
    struct Case {
        const char* name;
        float fill;
        const char* unit;
        const char* message;
    };
    // The empty unit is tried with a fill rate of 1, so its failure cannot be a lack of fill.
    for (const Case& c : {Case{"no fill", 0.0f, "unit-a", "No fill"},
                          Case{"empty unit", 1.0f, "", "the ad unit id is empty; set it in "}}) {
        SCOPED_TRACE(c.name);
        Ads().config().fillRate = c.fill;
        // A new receiver for each case, so that the record begins empty.
        AdReceiver& r = Receiver();
        ads::RewardedAd ad(*world, c.unit);
        r.Subscribe(ad);
        LoadNow(ad);
        EXPECT_FALSE(ad.IsLoaded());
        ASSERT_EQ(r.record.size(), 1u);
        // rfind with position 0 matches only at the beginning, so this is a prefix test. The rest
        // of the entry, such as the frame number, is left open.
        EXPECT_EQ(r.record[0].rfind(std::string("failedToLoad:") + c.message, 0), 0u) << r.record[0];
        ad.Show();  // a failed advert is not shown
        Frames(5, 0.1f);
        EXPECT_EQ(r.record.size(), 1u);
    }
    EXPECT_EQ(Ads().shownCount(), 0);
}

TEST_F(AdsTest, ShowBeforeLoadDoesNothing) {
    AdReceiver& r = Receiver();
    ads::InterstitialAd ad(*world, "unit-a");
    r.Subscribe(ad);
    ad.Show();  // never loaded
    ad.LoadAd(Request());
    // A show requested too early is forgotten, not kept for later: the ten frames below bring the
    // load but no "opening".
    ad.Show();  // still loading
    EXPECT_EQ(ad.state(), ads::AdState::Loading);
    Frames(10, 0.1f);
    EXPECT_EQ(r.record, Strings{"loaded@5"});
    EXPECT_EQ(Ads().shownCount(), 0);
    EXPECT_FALSE(LogHas("shown"));
}

TEST_F(AdsTest, ShownInterstitialLogsItsUnitAndIsUsedUp) {
    AdReceiver& r = Receiver();
    ads::InterstitialAd ad(*world, "unit-a");
    r.Subscribe(ad);
    LoadNow(ad);
    ad.Show();
    EXPECT_TRUE(LogHas("ads: interstitial shown (unit unit-a)"));
    // Show() uses up the loaded advert at once, before any event is delivered, so the second call
    // finds nothing to show.
    EXPECT_FALSE(ad.IsLoaded());
    ad.Show();  // once only
    Frames(5);
    EXPECT_EQ(Ads().interstitialsShown(), 1);
    // The show follows frame 5, so opening comes in frame 6 and closed in frame 7. The refused
    // second call adds no events.
    EXPECT_EQ(r.record, (Strings{"loaded@5", "opening@6", "closed@7"}));
}

TEST_F(AdsTest, RewardedEventsComeInOrderOneFrameApart) {
    AdReceiver& r = Receiver();
    auto ad = std::make_unique<ads::RewardedAd>(*world, "unit-r");
    r.Subscribe(*ad);
    LoadNow(*ad);
    ad->Show();
    // The game replaces its advert right after showing it; the presentation still reports.
    ad = std::make_unique<ads::RewardedAd>(*world, "unit-r");
    EXPECT_TRUE(LogHas("ads: rewarded shown (unit unit-r)"));
    // The variable now holds a new advert without subscribers, so the events below can come only
    // from handlers that outlive the object they were added to.
    Frames(5);
    // The reward comes between opening and closed, one frame after the first and one before the
    // second.
    EXPECT_EQ(r.record, (Strings{"loaded@5", "opening@6", "reward:10 coins@7", "closed@8"}));
    EXPECT_EQ(Ads().rewardedShown(), 1);
}

TEST_F(AdsTest, ShowFailureReportsInsteadOfOpening) {
    // A message that is not empty makes the show fail, which is why the fixture clears it for the
    // other tests.
    Ads().config().showFailMessage = "Ad already shown";
    AdReceiver& r = Receiver();
    ads::RewardedAd ad(*world, "unit-r");
    r.Subscribe(ad);
    LoadNow(ad);
    ad.Show();
    // Long enough for opening, reward and closed in frames 6 to 8, so their absence from the
    // record means something.
    Frames(4);
    EXPECT_EQ(r.record, (Strings{"loaded@5", "failedToShow:Ad already shown@6"}));
    EXPECT_EQ(Ads().shownCount(), 0);
}

TEST_F(AdsTest, DestroyedReceiverIsSkipped) {
    AdReceiver& gone = Receiver();
    AdReceiver& kept = Receiver();
    ads::RewardedAd ad(*world, "unit-r");
    // Subscribed first, so the destroyed receiver stands ahead of the living one, and skipping it
    // must not end the delivery.
    gone.Subscribe(ad);
    kept.Subscribe(ad);
    ad.LoadAd(Request());
    // Destroyed while the load is pending, so the advert meets the missing receiver only when it
    // delivers.
    world->DestroyImmediate(&gone.object());
    Frames(10, 0.1f);
    EXPECT_EQ(kept.record, Strings{"loaded@5"});
    EXPECT_EQ(Errors(), 0);
}

TEST_F(AdsTest, HandlerMayDropItsOwnAdvert) {
    std::unique_ptr<ads::InterstitialAd> ad = std::make_unique<ads::InterstitialAd>(*world, "unit-a");
    int calls = 0;
    // The handler destroys the advert that is calling it. The second handler still has to run, so
    // the delivery cannot depend on the advert or its handler list staying alive.
    ad->OnAdLoaded += [&](const ads::EventArgs&) {
        ++calls;
        ad.reset();
    };
    ad->OnAdLoaded += [&](const ads::EventArgs&) { ++calls; };
    ad->LoadAd(Request());
    Frames(10, 0.1f);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ad, nullptr);
}

TEST_F(AdsTest, PartialFillNeverTouchesTheGameRandomSequence) {
    Ads().config().fillRate = 0.5f;
    int filled = 0, failed = 0;
    ads::InterstitialAd ad(*world, "unit-a");
    ad.OnAdLoaded += [&](const ads::EventArgs&) { ++filled; };
    ad.OnAdFailedToLoad += [&](const ads::AdErrorEventArgs&) { ++failed; };
    // One advert is loaded 40 times, and each load must end in exactly one of the two events.
    for (int i = 0; i < 40; ++i)
        LoadNow(ad);
    EXPECT_EQ(filled + failed, 40);
    // With a rate of one half, 40 independent draws that all went the same way would be
    // practically impossible.
    EXPECT_GT(filled, 0);
    EXPECT_GT(failed, 0);
    // A generator with the same seed gives the number the world would give if nothing had drawn
    // from it. One draw taken from world->random() for the fill would shift the sequence and make
    // the two differ.
    Random fresh(kosmara::testing::TestOptions().seed);
    EXPECT_EQ(world->random().NextUInt(), fresh.NextUInt());
}

TEST_F(AdsTest, AdvertOutlivingItsWorldIsInert) {
    auto ad = std::make_unique<ads::InterstitialAd>(*world, "unit-a");
    // The advert was built with the world that goes away here. The calls after it must do nothing
    // and not reach into the old world.
    ResetWorld();
    ad->LoadAd(Request());
    ad->Show();
    EXPECT_FALSE(ad->IsLoaded());
}

// ---- Settings file

struct ConfigCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    const char* json;
    const char* expectLog;  // a line that must be logged, or ""
    // The expected result after reading. 0.5 and, for fill, 1 are what remains when the text gives
    // no usable value.
    float latency;
    float fill;
};

// TestWorld is already a test fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class AdsConfigTest : public kosmara::testing::TestWorld, public ::testing::WithParamInterface<ConfigCase> {};

TEST_P(AdsConfigTest, ReadsValuesAndReportsProblems) {
    const ConfigCase& c = GetParam();
    // A config comes back in every case: a bad value leaves the default in place, and the problem
    // appears only in the log.
    ads::AdsConfig cfg = ads::AdsConfig::FromJson(c.json, "test/ads.json", world->log());
    EXPECT_FLOAT_EQ(cfg.loadLatency, c.latency);
    EXPECT_FLOAT_EQ(cfg.fillRate, c.fill);
    // An empty text means that the case must log no warning and no error.
    if (*c.expectLog)
        EXPECT_TRUE(LogHas(c.expectLog)) << LogText();
    else
        EXPECT_EQ(Warnings() + Errors(), 0) << LogText();
}

INSTANTIATE_TEST_SUITE_P(
    Files, AdsConfigTest,
    ::testing::Values(ConfigCase{"full", R"({"appId":"a","network":{"loadLatency":2,"fillRate":0.25}})", "",
                                 2, 0.25f},
                      ConfigCase{"empty", "{}", "", 0.5f, 1},
                      ConfigCase{"notJson", "{", "test/ads.json is not a JSON object", 0.5f, 1},
                      ConfigCase{"wrongType", R"({"network":{"loadLatency":"slow"}})",
                                 "'network.loadLatency' must be a number", 0.5f, 1},
                      ConfigCase{"outOfRange", R"({"network":{"fillRate":3}})",
                                 "'network.fillRate' must be a number from 0 to 1", 0.5f, 1},
                      ConfigCase{"unknownKey", R"({"appID":"x"})", "unknown key 'appID'", 0.5f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdsConfigPath, ContentRootThenEnvironmentThenTheSourceTree) {
    WorldOptions o;
    // Needs no change to the environment, because a content root in the options is used first.
    o.contentRoot = "/somewhere/content";
    EXPECT_EQ(ads::AdsConfig::PathFor(o), "/somewhere/content/settings/ads.json");
    o.contentRoot.clear();
    const char* env = std::getenv("KOSMARA_CONTENT_DIR");
    // Copied into a string because the pointer from getenv may no longer be valid once the
    // variable is changed.
    const std::string saved = env ? env : "";
    setenv("KOSMARA_CONTENT_DIR", "/from/env", 1);
    EXPECT_EQ(ads::AdsConfig::PathFor(o), "/from/env/settings/ads.json");
    unsetenv("KOSMARA_CONTENT_DIR");
    // Worked out before the variable is put back, since PathFor would otherwise use the
    // environment again.
    const std::string fallback = ads::AdsConfig::PathFor(o);
    // Restored so that later tests in the same process find the content directory they were
    // started with.
    if (!saved.empty()) setenv("KOSMARA_CONTENT_DIR", saved.c_str(), 1);
    EXPECT_TRUE(std::filesystem::exists(fallback)) << fallback;
}

TEST_F(AdsTest, MissingFileWarnsAndLeavesTheIdsEmpty) {
    ads::AdsConfig cfg = ads::AdsConfig::Load("/nonexistent/ads.json", world->log());
    EXPECT_TRUE(cfg.appId.empty());
    // A missing file is a warning and not an error; the caller still gets a config, with empty
    // ids.
    EXPECT_TRUE(LogHas(LogLevel::Warning, "no settings file at /nonexistent/ads.json"));
}

TEST_F(AdsTest, ReadsTheIdsAndTheRewardFromAFile) {
    ads::AdsConfig cfg = ads::AdsConfig::FromJson(
        R"({"appId":"app","interstitialAdUnitId":"i","rewardedAdUnitId":"r",
            "network":{"noFillMessage":"none","showFailMessage":"busy","reward":{"type":"gems","amount":2.5}}})",
        "x.json", world->log());
    EXPECT_EQ(cfg.appId, "app");
    EXPECT_EQ(cfg.interstitialAdUnitId, "i");
    EXPECT_EQ(cfg.rewardedAdUnitId, "r");
    EXPECT_EQ(cfg.noFillMessage, "none");
    EXPECT_EQ(cfg.showFailMessage, "busy");
    EXPECT_EQ(cfg.reward.Type, "gems");
    // The fraction survives, so the amount is not cut to a whole number. 2.5 is exact in binary
    // and can be compared directly.
    EXPECT_EQ(cfg.reward.Amount, 2.5);
}

}  // namespace
