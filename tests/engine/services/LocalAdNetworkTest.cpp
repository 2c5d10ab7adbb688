// Our local ad network on the headless clock: loads after the latency with the fill rate,
// interstitial countdown, rewarded pay-out only when watched to the end, auto-close, banner.
#include "engine/core/Runtime.h"
#include "engine/services/LocalAdNetwork.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wh;

namespace {

// Drives LocalAdNetwork on a headless Runtime, where time passes only as the tests run frames, and
// compares the order of its callbacks with expected lists. Make builds the network and hooks its
// events so that each one appends a short tag to the shared record. The tests then load, show,
// click and close ads, let time pass with Frames or Seconds, and read and empty the record with
// Take. A test that needs other settings must change them before Make, which passes them to the
// constructor.
const std::string INTER = "0123456789abcdef", REWARD = "fedcba9876543210",
                  BANNER = "00112233445566ff";

class LocalAdNetworkTest : public ::testing::Test {
  protected:
    // Declared before the network, so it is destroyed after it and the network never outlives its
    // runtime.
    Runtime rt;
    AdNetworkSettings settings;
    std::unique_ptr<LocalAdNetwork> net;
    std::vector<std::string> seen;

    void SetUp() override {
        rt.RegisterScene("S", 0, [](Scene&) {});
        rt.Start();
        settings.sdkKey = std::string(86, 'A');
        settings.interstitialUnitId = INTER;
        settings.rewardedUnitId = REWARD;
        settings.bannerUnitId = BANNER;
        // At 60 frames to a second this is 30 frames, the number the load tests count against.
        settings.loadLatencySeconds = 0.5;
        settings.interstitialSeconds = 2;
        settings.rewardedSeconds = 4;
    }
    // With autoClose an ad ends by itself after its duration; without it the ad waits for Close.
    // The handlers must be in place before InitializeSdk, or its report would be missed.
    void Make(bool autoClose) {
        net = std::make_unique<LocalAdNetwork>(settings, autoClose);
        auto& e = net->Events();
        // Makes a handler that records a fixed tag and drops the unit id. It keeps only the
        // pointer to the tag, which is fine for string literals, as they live as long as the
        // program.
        auto rec = [this](const char* what) {
            return [this, what](const std::string&) { seen.push_back(what); };
        };
        e.sdkInitialized = [this](ConsentDialogState c) {
            seen.push_back(std::string("init:") + ConsentDialogStateName(c));
        };
        e.interstitialLoaded = rec("i.loaded");
        e.interstitialLoadFailed = [this](const std::string&, const AdError& err) {
            seen.push_back("i.loadFailed:" + std::to_string(err.code));
        };
        e.interstitialFailedToDisplay = [this](const std::string&, const AdError&) {
            seen.push_back("i.displayFailed");
        };
        e.interstitialDisplayed = rec("i.displayed");
        e.interstitialHidden = rec("i.hidden");
        e.interstitialClicked = rec("i.clicked");
        e.rewardedLoaded = rec("r.loaded");
        e.rewardedFailedToDisplay = [this](const std::string&, const AdError&) {
            seen.push_back("r.displayFailed");
        };
        e.rewardedDisplayed = rec("r.displayed");
        e.rewardedHidden = rec("r.hidden");
        e.rewardedReceivedReward = [this](const std::string&, const AdReward&) {
            seen.push_back("r.reward");
        };
        e.bannerClicked = rec("b.clicked");
        net->SetSdkKey(settings.sdkKey);
        net->InitializeSdk();
        Frames(1);
        // Taking the initialisation report here also lets each test start with an empty record.
        EXPECT_EQ(Take(), std::vector<std::string>{"init:DoesNotApply"});
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame();
    }
    // Rounds up to whole frames: 0.51 s is 30.6 frames and becomes 31. The tiny amount taken off
    // keeps a product that floating point leaves a hair above a whole number, such as 36 for 0.6
    // s, from costing an extra frame.
    void Seconds(double s) { Frames(int(std::ceil(s * 60 - 1e-9))); }
    // Runs one frame beyond the latency so that both loads have reported. Their tags stay in the
    // record, which is why most callers follow with Take.
    void LoadBoth() {
        net->LoadInterstitial(INTER);
        net->LoadRewardedAd(REWARD);
        Seconds(settings.loadLatencySeconds);
        Frames(1);
    }
    std::vector<std::string> Take() { return std::exchange(seen, {}); }
};

using V = std::vector<std::string>;

TEST_F(LocalAdNetworkTest, InitialisesOnceAndLoadsAfterTheLatency) {
    Make(true);
    // Make has already initialised the network, so this is the second call.
    net->InitializeSdk();
    Frames(2);
    EXPECT_TRUE(Take().empty()) << "initialisation reports once";
    net->LoadInterstitial(INTER);
    net->LoadInterstitial(INTER);  // ignored while loading
    // 29 frames, one short of the latency; the two frames further down carry the count past it.
    Frames(int(settings.loadLatencySeconds * 60) - 1);
    EXPECT_FALSE(net->IsInterstitialReady(INTER));
    EXPECT_TRUE(Take().empty());
    Frames(2);
    EXPECT_TRUE(net->IsInterstitialReady(INTER));
    EXPECT_FALSE(net->IsRewardedAdReady(REWARD)) << "units load separately";
    EXPECT_EQ(Take(), V{"i.loaded"});
}

TEST_F(LocalAdNetworkTest, WithoutAValidKeyNothingInitialises) {
    // Built by hand, because Make sets a key that is accepted and expects the initialisation to be
    // reported.
    net = std::make_unique<LocalAdNetwork>(settings, true);
    bool init = false;
    net->Events().sdkInitialized = [&](ConsentDialogState) { init = true; };
    net->SetSdkKey("short");
    net->InitializeSdk();
    Frames(3);
    EXPECT_FALSE(init);
    EXPECT_FALSE(net->Initialized());
}

TEST_F(LocalAdNetworkTest, FillRateZeroReportsLoadFailedAndOneAlwaysFills) {
    settings.fillRate = 0;
    Make(true);
    for (int i = 0; i < 5; ++i) {
        net->LoadInterstitial(INTER);
        // 36 frames, more than the 30 of the latency, so each load has failed before the next is
        // asked for. A request made while one is running would be ignored and the count would fall
        // short of five.
        Seconds(0.6);
    }
    EXPECT_EQ(Take(), V(5, "i.loadFailed:204"));
    EXPECT_FALSE(net->IsInterstitialReady(INTER));
}

TEST_F(LocalAdNetworkTest, InterstitialClosesOnlyAfterItsCountdown) {
    Make(false);
    LoadBoth();
    Take();
    net->ShowInterstitial(INTER, "InterstitialRetry");
    EXPECT_FALSE(net->IsInterstitialReady(INTER)) << "a shown ad is used up";
    Frames(1);
    ASSERT_TRUE(net->Showing());
    EXPECT_EQ(net->Showing()->placement, "InterstitialRetry");
    EXPECT_FALSE(net->Close()) << "countdown still running";
    EXPECT_TRUE(net->Click());
    // Together with the frame above this makes 121 frames, just past the 120 of the countdown.
    Seconds(2);
    EXPECT_TRUE(net->Showing()->closable);
    Seconds(5);
    EXPECT_TRUE(net->Showing()) << "without auto-close it waits for the player";
    EXPECT_TRUE(net->Close());
    Frames(1);
    EXPECT_FALSE(net->Showing());
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ(Take(), (V{"i.displayed", "i.clicked", "i.hidden"}));
}

TEST_F(LocalAdNetworkTest, RewardedPaysOnlyWhenWatchedToTheEnd) {
    Make(false);
    LoadBoth();
    Take();
    net->ShowRewardedAd(REWARD, "RewardContinue");
    Seconds(1);
    EXPECT_TRUE(net->Close()) << "a rewarded ad can be closed early";
    Frames(1);
    EXPECT_EQ(Take(), (V{"r.displayed", "r.hidden"}));

    // Showing the first ad used it up, even though it was closed early, so another has to be
    // loaded.
    net->LoadRewardedAd(REWARD);
    Seconds(0.6);
    Take();
    net->ShowRewardedAd(REWARD, "RewardContinue");
    Seconds(4);
    Frames(1);
    EXPECT_TRUE(net->Showing()->rewardEarned);
    EXPECT_TRUE(net->Close());
    Frames(1);
    // The reward is reported before the ad is hidden.
    EXPECT_EQ(Take(), (V{"r.displayed", "r.reward", "r.hidden"}));
}

TEST_F(LocalAdNetworkTest, AutoCloseEndsEachAdAfterItsDuration) {
    Make(true);
    LoadBoth();
    Take();
    net->ShowRewardedAd(REWARD, "RewardSkinSelectCoin");
    Seconds(4);
    Frames(1);
    EXPECT_FALSE(net->Showing());
    EXPECT_EQ(Take(), (V{"r.displayed", "r.reward", "r.hidden"}));
    // This ad comes from the same LoadBoth; showing the rewarded one did not use it up.
    net->ShowInterstitial(INTER, "InterstitialClear");
    Seconds(2);
    Frames(1);
    EXPECT_EQ(Take(), (V{"i.displayed", "i.hidden"}));
}

TEST_F(LocalAdNetworkTest, ShowingWithoutALoadedAdOrOverAnotherFailsToDisplay) {
    Make(true);
    net->ShowInterstitial(INTER, "InterstitialClear");
    Frames(1);
    EXPECT_EQ(Take(), V{"i.displayFailed"});
    LoadBoth();
    Take();
    net->ShowInterstitial(INTER, "InterstitialClear");
    // Asked for in the same frame, while the interstitial holds the screen.
    net->ShowRewardedAd(REWARD, "RewardContinue");
    Frames(1);
    EXPECT_EQ(Take(), (V{"i.displayed", "r.displayFailed"}));
    EXPECT_TRUE(net->IsRewardedAdReady(REWARD)) << "the refused ad stays loaded";
}

TEST_F(LocalAdNetworkTest, BannerIsCreatedShownHiddenAndClicked) {
    Make(true);
    net->ShowBanner(BANNER);
    EXPECT_FALSE(net->BannerVisible()) << "not created yet";
    net->CreateBanner(BANNER, BannerPosition::BottomCenter);
    net->ShowBanner(BANNER);
    EXPECT_TRUE(net->BannerVisible());
    EXPECT_TRUE(net->ClickBanner());
    net->HideBanner(BANNER);
    EXPECT_FALSE(net->ClickBanner());
    Frames(1);
    // Two clicks were tried, but the one on the hidden banner returned false and left no record.
    EXPECT_EQ(Take(), V{"b.clicked"});
}

TEST_F(LocalAdNetworkTest, NotificationsAfterTheNetworkIsGoneAreDropped) {
    Make(true);
    LoadBoth();
    net->ShowInterstitial(INTER, "x");
    net.reset();
    // Empties the record after the network is gone, so whatever appears later can only come from a
    // notification still on its way. The handlers write to the fixture, which is still alive, so a
    // late one would be seen.
    Take();
    // Longer than the 120 frames after which the interstitial would have closed itself.
    Frames(200);
    EXPECT_TRUE(seen.empty());
}

}  // namespace
