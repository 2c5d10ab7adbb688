// The network adapter against a scripted network: preloading, 3-second retries, callbacks
// exactly once whatever the notifications do, analytics events, remote skip numbers.
#include "AdStatics.h"
#include "FakeAdNetwork.h"

#include "ads/MaxAdManager.h"
#include "analytics/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/LocalRemoteConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

// The adapter sits between two ends that the tests hold: requests enter through the static
// AdManager facade and come out as entries in the fake network's call list, while notifications
// are raised by hand through net.Events() and come out as callbacks and analytics events. Install
// has to run before either direction works. Retries depend on time, which passes only through
// frames. The skip number tests at the end feed a JSON file through the local remote configuration
// and read the outcome from the log.
const wh::AdUnitIds UNITS{"0123456789abcdef", "fedcba9876543210", "00112233445566ff",
                          std::string(86, 'K')};

// The adapter lives in the static AdManager::instance and refers to `net`. The base TearDown
// resets that static before the members here are destroyed, so the adapter never outlives its
// network.
class MaxAdManagerTest : public whtest::AdStaticsTest {
  protected:
    wh::Runtime rt;
    whtest::FakeAdNetwork net;
    // Borrowed from AdManager::instance; valid only until that is reset or replaced.
    MaxAdManager* max = nullptr;

    void SetUp() override {
        AdStaticsTest::SetUp();
        rt.RegisterScene("S", 0, [](wh::Scene&) {});
        rt.Start();
    }
    // Puts a fresh adapter behind the facade and brings it to the ready state. A non-null `remote`
    // must outlive the adapter, so a caller with a local one resets the instance before returning.
    void Install(wh::RemoteConfig* remote = nullptr) {
        auto m = std::make_unique<MaxAdManager>(net, remote, UNITS);
        // Taken before the move below, which leaves `m` empty.
        max = m.get();
        AdManager::instance = std::move(m);
        AdManager::instance->Initialize();
        net.Events().sdkInitialized(wh::ConsentDialogState::DoesNotApply);
        rt.Frame();
        // Throws away what the set-up logged, so that Events() starts with the test's own actions.
        AnalyticsManager::TakeLoggedEvents();
    }
    // Rounds to the nearest whole frame at 60 a second: 2.98 s gives 178.8 + 0.5, cut to 179
    // frames.
    void Seconds(double s) {
        for (int i = 0; i < int(s * 60 + 0.5); ++i) rt.Frame();
    }
    // Takes the events out of the log as it reads them, so each call returns just those since the
    // last one. std::get throws if a parameter is not text, which fails the test.
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (auto& e : AnalyticsManager::TakeLoggedEvents()) {
            std::string s = e.name;
            for (auto& p : e.parameters) s += " " + p.name + "=" + std::get<std::string>(p.value);
            out.push_back(s);
        }
        return out;
    }
    const std::string& I() { return UNITS.interstitial; }
    const std::string& R() { return UNITS.rewarded; }
};

TEST_F(MaxAdManagerTest, InitialisingGivesTheKeyAndPreloadsBothKinds) {
    // Must exist before Install, or the lines logged during initialisation would be missed.
    wh::LogCapture log;
    Install();
    EXPECT_EQ(net.key, UNITS.sdkKey);
    EXPECT_EQ(net.calls, (std::vector<std::string>{"init", "loadI", "loadR"}));
    EXPECT_TRUE(log.Contains("consent dialog state DoesNotApply"));
    EXPECT_FALSE(log.Contains(UNITS.sdkKey)) << "the key is never logged";
    net.Events().sdkInitialized(wh::ConsentDialogState::DoesNotApply);
    EXPECT_EQ(net.Count("loadI"), 1) << "a repeated initialised notice changes nothing";
}

TEST_F(MaxAdManagerTest, FailedLoadsAreRetriedEveryThreeSeconds) {
    Install();
    net.Events().interstitialLoadFailed(I(), {204, "no fill"});
    net.Events().rewardedLoadFailed(R(), {204, "no fill"});
    // 179 frames, one short of 3 seconds. The next 3 frames make 182, just past it, and the retry
    // has gone out.
    Seconds(2.98);
    EXPECT_EQ(net.Count("loadI"), 1);
    Seconds(0.05);
    EXPECT_EQ(net.Count("loadI"), 2);
    EXPECT_EQ(net.Count("loadR"), 2);
    for (int i = 0; i < 3; ++i) {  // without end and without growing delay
        net.Events().interstitialLoadFailed(I(), {-1009, "offline"});
        Seconds(3.01);
    }
    // One preload, one retry above and three from the loop. A notice that scheduled two retries,
    // or none, would change the sum.
    EXPECT_EQ(net.Count("loadI"), 5);
}

TEST_F(MaxAdManagerTest, InterstitialCallbackComesOnceOnHiddenOrDisplayFailure) {
    Install();
    int calls = 0;
    AdManager::ShowVideoInterstitial(AdTag::InterstitialClear, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "nothing loaded: at once";
    EXPECT_TRUE(Events().empty()) << "no view event without an ad";

    // Set by hand before each show that is meant to reach the network; without it the request ends
    // at once, as above.
    net.interstitialReady = true;
    AdManager::ShowVideoInterstitial(
        AdTag::InterstitialRetry, [&] { ++calls; }, true);
    EXPECT_EQ(net.calls.back(), "showI:InterstitialRetry");
    // The view event carries the placement's name, the click event below only the kind of ad.
    EXPECT_EQ(Events(), std::vector<std::string>{"af_ad_view af_adrev_ad_type=InterstitialRetry"});
    EXPECT_TRUE(max->InterstitialPending());
    net.Events().interstitialClicked(I());
    EXPECT_EQ(Events(), std::vector<std::string>{"af_ad_click af_adrev_ad_type=Interstitial"});
    net.Events().interstitialHidden(I());
    net.Events().interstitialHidden(I());                       // duplicate
    net.Events().interstitialFailedToDisplay(I(), {-23, "x"});  // out of order
    // Three end notices arrived, but the first one used up the callback: the count goes from 1 to
    // 2, not to 4.
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(max->InterstitialPending());

    net.interstitialReady = true;
    AdManager::ShowVideoInterstitial(AdTag::InterstitialClear, [&] { ++calls; });
    net.Events().interstitialFailedToDisplay(I(), {-23, "x"});
    EXPECT_EQ(calls, 3);
    // A lower bound, because the test leaves open how many loads the repeated notices start.
    EXPECT_GE(net.Count("loadI"), 4) << "every end of an ad starts the next load";
}

TEST_F(MaxAdManagerTest, RewardedPaysOnlyWhenTheRewardComesBeforeHidden) {
    Install();
    std::vector<bool> results;
    // One result is expected per show, so the growing vector also catches a callback that runs
    // twice or not at all.
    auto show = [&] {
        AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { results.push_back(s); });
    };

    show();  // nothing loaded
    EXPECT_EQ(results, std::vector<bool>{false});

    net.rewardedReady = true;
    show();
    net.Events().rewardedDisplayed(R());
    net.Events().rewardedHidden(R());                        // closed early
    net.Events().rewardedReceivedReward(R(), {"coins", 1});  // too late
    // Hidden settled this ad as unpaid, and the late reward neither changes that result nor adds
    // another.
    EXPECT_EQ(results, (std::vector<bool>{false, false}));

    net.rewardedReady = true;
    // Counted afresh, since the earlier notices started loads of their own.
    int loadsBefore = net.Count("loadR");
    show();
    net.Events().rewardedReceivedReward(R(), {"coins", 1});
    EXPECT_EQ(net.Count("loadR"), loadsBefore) << "the reward itself starts no load";
    net.Events().rewardedReceivedReward(R(), {"coins", 1});
    net.Events().rewardedHidden(R());
    EXPECT_EQ(results, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(net.Count("loadR"), loadsBefore + 1) << "hidden loads the next ad";

    net.rewardedReady = true;
    show();
    // A display failure also has to answer the caller, with false, or whoever waits for the result
    // would hang.
    net.Events().rewardedFailedToDisplay(R(), {-23, "x"});
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, false}));
}

TEST_F(MaxAdManagerTest, ASecondShowWhilePendingDoesNotOrphanTheFirstCallback) {
    Install();
    net.rewardedReady = true;
    std::vector<std::string> got;
    AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) {
        got.push_back(std::string("first:") + (s ? "1" : "0"));
    });
    // Ready again, so that the second request is turned down for the pending callback and not for
    // want of an ad.
    net.rewardedReady = true;
    AdManager::ShowRewardedVideo(AdTag::RewardSkinSelectCoin, [&](bool s) {
        got.push_back(std::string("second:") + (s ? "1" : "0"));
    });
    net.Events().rewardedReceivedReward(R(), {"coins", 1});
    net.Events().rewardedHidden(R());
    // The second caller gets false straight away, hence its place in front; the reward still goes
    // to the first.
    EXPECT_EQ(got, (std::vector<std::string>{"second:0", "first:1"}));
}

TEST_F(MaxAdManagerTest, NotificationsWithoutAPendingCallbackOrForOtherUnitsChangeNothing) {
    Install();
    // No ad is pending, so this reward must not be saved up for the next one.
    net.Events().rewardedReceivedReward(R(), {"coins", 1});
    net.Events().interstitialHidden("ffffffffffffffff");
    net.rewardedReady = true;
    std::vector<bool> results;
    AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { results.push_back(s); });
    net.Events().rewardedReceivedReward("ffffffffffffffff", {"coins", 1});
    EXPECT_TRUE(results.empty()) << "another unit's reward is not ours";
    net.Events().rewardedHidden(R());
    // Neither the early reward nor the other unit's counted, so closing the ad pays nothing.
    EXPECT_EQ(results, std::vector<bool>{false});
}

TEST_F(MaxAdManagerTest, BannerShowsOnBlackAndHidesOnClear) {
    Install();
    // Called explicitly because Initialize alone creates no banner.
    max->InitializeBannerAds();
    AdManager::ShowBanner(AdTag::Default);
    AdManager::HideBanner();
    // Leaves out the calls made by Install; creating, showing and hiding give two entries each.
    // The background is set before the banner is shown or hidden.
    std::vector<std::string> tail(net.calls.end() - 6, net.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"createB", "bgClear", "bgBlack", "showB", "bgClear",
                                              "hideB"}));
    net.Events().bannerClicked(UNITS.banner);
    EXPECT_EQ(Events(), (std::vector<std::string>{"af_ad_view af_adrev_ad_type=Default",
                                                  "af_ad_click af_adrev_ad_type=Banner"}));
}

TEST(SkipNumFromRemote, RefusesNegativesAndClampsPastThe32BitRangeWithALogLine) {
    struct Case {
        int64_t in;
        int out;
        const char* logged;  ///< part of the warning; "" for none
    };
    // Negatives fall back to the key's built-in number, while values that are too large stop at
    // INT32_MAX. 4294967298 is 2^32 + 2, so a plain cut to 32 bits would turn it into 2.
    const Case cases[] = {{2, 2, ""},
                          {0, 0, ""},
                          {INT32_MAX, INT32_MAX, ""},
                          {-1, 2, "negative"},  // the built-in number of ad_skip_num_retry
                          {INT32_MIN, 2, "negative"},
                          {INT64_MIN, 2, "negative"},
                          {int64_t(INT32_MAX) + 1, INT32_MAX, "outside the 32-bit range"},
                          {4294967298LL, INT32_MAX, "outside the 32-bit range"},  // not 2
                          {INT64_MAX, INT32_MAX, "outside the 32-bit range"}};
    for (auto& c : cases) {
        // New for each case, so the warning counts below do not add up over the table.
        wh::LogCapture log;
        EXPECT_EQ(MaxAdManager::SkipNumFromRemote("ad_skip_num_retry", c.in), c.out) << c.in;
        if (*c.logged) {
            EXPECT_EQ(log.Count(wh::LogLevel::Warning, "ad_skip_num_retry"), 1) << c.in;
            EXPECT_TRUE(log.Contains(c.logged)) << c.in;
        } else {
            EXPECT_EQ(log.Count(wh::LogLevel::Warning), 0) << c.in;
        }
    }
}

class RemoteSkipTest : public MaxAdManagerTest {
  protected:
    // The process id keeps test processes that run side by side out of each other's files.
    fs::path dir = fs::temp_directory_path() / ("skip-" + std::to_string(::getpid()));
    void SetUp() override {
        MaxAdManagerTest::SetUp();
        fs::create_directories(dir);
    }
    void TearDown() override {
        MaxAdManagerTest::TearDown();
        fs::remove_all(dir);
    }
    // Runs one start-up with `content` as the remote file and returns the SetAdSkipCount lines.
    // Null writes nothing but does not delete a file from an earlier Run, so a test of the missing
    // file must make that call first.
    std::vector<std::string> Run(const char* content) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the configuration reads it.
        if (content) std::ofstream(dir / "rc.json") << content;
        wh::LocalRemoteConfig rc({"rc.json", 1}, dir.string());
        wh::LogCapture log;
        Install(&rc);
        rt.Frame();
        std::vector<std::string> lines;
        warnings.clear();
        for (auto& [lvl, l] : log.Lines()) {
            // rfind from position 0 is a prefix test.
            if (l.rfind("SetAdSkipCount", 0) == 0) lines.push_back(l);
            if (lvl == wh::LogLevel::Warning) warnings.push_back(l);
        }
        AdManager::instance.reset();  // before rc goes
        return lines;
    }
    std::vector<std::string> warnings;  ///< of the last Run
};

TEST_F(RemoteSkipTest, FetchedNumbersReachTheCounters) {
    // The retry number is the one that differs from the defaults 0, 2 and 1. Exactly three lines
    // also means that the defaults are not set first and then overwritten.
    EXPECT_EQ(Run(R"({"ad_skip_num_clear": 0, "ad_skip_num_retry": 3, "ad_skip_num_skip": 1})"),
              (std::vector<std::string>{"SetAdSkipCount : InterstitialClear, 0",
                                        "SetAdSkipCount : InterstitialRetry, 3",
                                        "SetAdSkipCount : InterstitialSkip, 1"}));
}

TEST_F(RemoteSkipTest, FaultsKeepTheDefaults) {
    const std::vector<std::string> defaults{"SetAdSkipCount : InterstitialClear, 0",
                                            "SetAdSkipCount : InterstitialRetry, 2",
                                            "SetAdSkipCount : InterstitialSkip, 1"};
    EXPECT_EQ(Run(nullptr), defaults) << "no file";
    EXPECT_EQ(Run("not json"), defaults);
}

// One remote value for "ad_skip_num_retry" (default 2): what the retry placement counts with,
// and the warning that names the key when the value is not taken as it is.
TEST_F(RemoteSkipTest, ARemoteValueIsTakenOnlyAsANumberOfSkippedRequests) {
    struct Case {
        const char* name;
        const char* value;  ///< as the source's JSON has it
        int skipNum;
        const char* warning;  ///< part of the warning naming the key; "" for none
    };
    // The type is judged before the value: the text "-4" is reported as not a whole number, not as
    // negative. 4.0 passes because it has no fraction, and 1e300 is clamped like other large
    // numbers although it does not fit 64 bits either.
    const Case cases[] = {
        {"valid", "3", 3, ""},
        {"zero", "0", 0, ""},
        {"a whole number written as a real", "4.0", 4, ""},
        {"negative", "-5", 2, "negative"},
        {"a negative text", "\"-4\"", 2, "not a whole number"},
        {"a text number", "\"3\"", 2, "not a whole number"},
        {"a word", "\"often\"", 2, "not a whole number"},
        {"a real number", "2.5", 2, "not a whole number"},
        {"huge", "4294967298", INT32_MAX, "outside the 32-bit range"},
        {"huge past 64 bits", "1e300", INT32_MAX, "outside the 32-bit range"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The value goes in as raw JSON, which is why the text cases carry their own quotes.
        const std::string body = std::string(R"({"ad_skip_num_retry": )") + c.value + "}";
        std::vector<std::string> lines = Run(body.c_str());
        // Stops here if a line is missing, since the index below relies on the order clear, retry,
        // skip.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[1], "SetAdSkipCount : InterstitialRetry, " + std::to_string(c.skipNum));
        if (*c.warning) {
            // Exactly one: the clear and skip keys are absent from this file, and absence alone
            // gives no warning.
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("ad_skip_num_retry"), std::string::npos) << warnings[0];
            EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        } else {
            EXPECT_EQ(warnings, std::vector<std::string>{});
        }
    }
}

TEST_F(MaxAdManagerTest, WithoutRemoteConfigurationTheDefaultsApply) {
    wh::LogCapture log;
    Install(nullptr);
    EXPECT_TRUE(log.Contains("SetAdSkipCount : InterstitialRetry, 2"));
    // Reads the facade's own table as well as the log; at() throws if Install left the placement
    // out.
    EXPECT_EQ(AdManager::adSkipCountDic.at(AdTag::InterstitialSkip).skipNum, 1);
}

}  // namespace
