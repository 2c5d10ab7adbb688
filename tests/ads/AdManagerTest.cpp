// The facade: skip counts per placement, force, NoAds, and the dummy implementation.
#include "AdStatics.h"

#include "ads/AdManager.h"
#include "ads/DummyAdManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

using namespace wordhook;

namespace {

// Records which requests reached the implementation and answers at once.
class RecordingAds : public AdManager {
  public:
    // Interstitial and rewarded requests add their tag's name and banners add "banner", so one
    // list gives the order and number of requests of all three kinds.
    std::vector<std::string> shows;
    bool ready = true;
    bool rewardResult = true;
    void Initialize() override {}

  protected:
    void LoadVideoInterstitialFunc(AdTag) override {}
    bool IsVideoInterstitialReadyFunc(AdTag) override { return ready; }
    // The callback runs before this returns, so Requests can check it straight after the call,
    // without running a frame.
    void ShowVideoInterstitialFunc(AdTag tag, Callback cb) override {
        shows.push_back(AdTagName(tag));
        cb();
    }
    void LoadRewardedVideoFunc(AdTag) override {}
    bool IsRewardedVideoReadyFunc(AdTag) override { return ready; }
    // The answer comes from rewardResult; set to false, it tells an answer given here from a
    // reward the facade grants by itself.
    void ShowRewardedVideoFunc(AdTag tag, RewardCallback cb) override {
        shows.push_back(AdTagName(tag));
        cb(rewardResult);
    }
    void ShowBannerFunc(AdTag) override { shows.push_back("banner"); }
    void HideBannerFunc() override {}
};

class FacadeTest : public whtest::AdStaticsTest {
  protected:
    RecordingAds* ads = nullptr;
    void SetUp() override {
        // The base set-up resets the facade's instance, so it has to run before the fake is
        // installed.
        AdStaticsTest::SetUp();
        auto a = std::make_unique<RecordingAds>();
        // The raw pointer is taken before the move, since the facade owns the fake afterwards. It
        // stays usable until the instance is reset, which TearDown does.
        ads = a.get();
        AdManager::instance = std::move(a);
    }
    // Runs n requests; '1' where the request reached the implementation, '0' where skipped.
    std::string Requests(AdTag tag, int n, bool force = false) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            // A request reached the fake if the list grew during the call, so the mark doesn't
            // depend on what earlier requests left in it.
            size_t before = ads->shows.size();
            int callbacks = 0;
            AdManager::ShowVideoInterstitial(
                tag, [&] { ++callbacks; }, force);
            EXPECT_EQ(callbacks, 1) << "the callback comes exactly once";
            out += ads->shows.size() > before ? '1' : '0';
        }
        return out;
    }
};

// With skipNum 2 the counter refuses two checks and passes the third, then starts over: 001001001.
// Zero passes every check; a negative number does too and leaves skipCount at 0.
TEST(AdSkipCount, LetsOneOfEverySkipNumPlusOneThrough) {
    struct Case {
        int skipNum;
        const char* pattern;  // '1' = Check() true
    };
    const Case cases[] = {
        {0, "111111"}, {1, "010101"}, {2, "001001001"}, {-1, "1111"}, {-5, "111"}};
    for (auto& c : cases) {
        AdManager::AdSkipCount count(AdTag::InterstitialRetry, c.skipNum);
        std::string got;
        for (size_t i = 0; i < std::strlen(c.pattern); ++i) got += count.Check() ? '1' : '0';
        EXPECT_EQ(got, c.pattern) << "skipNum " << c.skipNum;
        if (c.skipNum < 0) {
            EXPECT_EQ(count.skipCount, 0);
        }
    }
}

TEST_F(FacadeTest, SkipCountsPerPlacement) {
    EXPECT_EQ(Requests(AdTag::InterstitialClear, 3), "111") << "never configured: every request";
    AdManager::SetAdSkipCount(AdTag::InterstitialRetry, 2);
    AdManager::SetAdSkipCount(AdTag::InterstitialSkip, 1);
    // Five requests at skipNum 2 end in mid-cycle (00100), yet the next placement still starts its
    // own cycle from the beginning (0101).
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 5), "00100");
    EXPECT_EQ(Requests(AdTag::InterstitialSkip, 4), "0101");
    EXPECT_EQ(Requests(AdTag::InterstitialClear, 2), "11") << "placements count separately";
}

TEST_F(FacadeTest, ReconfiguringMidCycleRestartsTheCount) {
    AdManager::SetAdSkipCount(AdTag::InterstitialRetry, 2);
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 1), "0");
    wh::LogCapture log;
    // Setting the same number again still restarts the cycle. Had the one skip so far been kept,
    // the next three requests would give 010 instead of 001.
    AdManager::SetAdSkipCount(AdTag::InterstitialRetry, 2);
    EXPECT_TRUE(log.Contains("SetAdSkipCount : InterstitialRetry, 2"));
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 3), "001");
}

TEST_F(FacadeTest, ForceShowsWithoutTouchingTheCount) {
    AdManager::SetAdSkipCount(AdTag::InterstitialRetry, 2);
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 1), "0");
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 3, true), "111");
    // The count is still the 1 left by the first request, so after three forced shows one more
    // skip is due before the next show: 01.
    EXPECT_EQ(AdManager::adSkipCountDic.at(AdTag::InterstitialRetry).skipCount, 1);
    EXPECT_EQ(Requests(AdTag::InterstitialRetry, 2), "01");
}

TEST_F(FacadeTest, RewardedSkippedByItsCounterCountsAsEarned) {
    AdManager::SetAdSkipCount(AdTag::RewardContinue, 1);
    std::vector<bool> results;
    // With the fake answering false, the first result, true, can only come from the facade's skip;
    // the second request gets through and brings the fake's false.
    ads->rewardResult = false;
    for (int i = 0; i < 2; ++i)
        AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { results.push_back(s); });
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
    EXPECT_EQ(ads->shows.size(), 1u);
}

TEST_F(FacadeTest, NoAdsAnswersEverythingAtOnce) {
    AdManager::NoAds = true;
    // The fake reports nothing ready, so the true answers below must come from the facade.
    ads->ready = false;
    EXPECT_TRUE(AdManager::IsRewardedVideoReady(AdTag::RewardContinue));
    EXPECT_TRUE(AdManager::IsVideoInterstitialReady(AdTag::InterstitialClear));
    // Force doesn't override NoAds: neither request reaches the fake, though Requests still sees
    // one callback for each.
    EXPECT_EQ(Requests(AdTag::InterstitialClear, 2, true), "00");
    bool earned = false;
    AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { earned = s; });
    AdManager::ShowBanner(AdTag::Default);
    EXPECT_TRUE(earned);
    EXPECT_TRUE(ads->shows.empty());
}

class Facade : public whtest::AdStaticsTest {};

// The fixture's reset leaves no instance installed. The variable earned starts as true, so finding
// it false proves that the reward callback ran.
TEST_F(Facade, WithoutAnImplementationCallbacksStillComeOnce) {
    int calls = 0;
    bool earned = true;
    AdManager::ShowVideoInterstitial(AdTag::InterstitialClear, [&] { ++calls; });
    AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { earned = s; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(earned);
    EXPECT_FALSE(AdManager::IsRewardedVideoReady(AdTag::RewardContinue));
}

class DummyAds : public whtest::AdStaticsTest {};

TEST_F(DummyAds, DarkensForOneSecondOfRealTimeEvenWhilePaused) {
    wh::Runtime rt;
    rt.RegisterScene("S", 0, [](wh::Scene&) {});
    rt.Start();
    std::vector<std::string> overlay;
    // The hooks are statics that refer to the local list; the fixture's TearDown clears them.
    DummyAdManager::showBlack = [&] { overlay.push_back("black"); };
    DummyAdManager::hideAll = [&] { overlay.push_back("hide"); };
    AdManager::instance = std::make_unique<DummyAdManager>();
    rt.SetTimeScale(0);
    wh::LogCapture log;
    int calls = 0;
    AdManager::ShowVideoInterstitial(AdTag::InterstitialSkip, [&] { ++calls; });
    EXPECT_TRUE(log.Contains("ShowVideoInterstitial : InterstitialSkip"));
    // The screen goes dark within the call itself, before any frame has run.
    EXPECT_EQ(overlay, std::vector<std::string>{"black"});
    // One frame short of the full second: the callback must not have come yet, and the 60th frame
    // brings it.
    for (int i = 0; i < 59; ++i) rt.Frame();
    EXPECT_EQ(calls, 0);
    rt.Frame();
    EXPECT_EQ(calls, 1) << "after 60 frames of real time";
    EXPECT_EQ(overlay, (std::vector<std::string>{"black", "hide"}));
    bool earned = false;
    AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { earned = s; });
    // The time scale is still 0, so the rewarded ad's second also runs on real time before the
    // reward is granted.
    for (int i = 0; i < 60; ++i) rt.Frame();
    EXPECT_TRUE(earned);
    EXPECT_TRUE(log.Contains("ShowRewardedVideo : RewardContinue"));
    AdManager::instance.reset();  // before this test's own runtime goes
}

}  // namespace
