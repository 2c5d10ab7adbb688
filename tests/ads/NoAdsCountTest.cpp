// With NoAds on, every request succeeds at once without touching the skip counters: when
// ads come back, each placement counts on from where it stood.
#include "AdStatics.h"

#include "ads/AdManager.h"

#include <gtest/gtest.h>

#include <string>

using namespace wordhook;

namespace {

// Answers every show at once and remembers how many reached it.
class CountingAds : public AdManager {
  public:
    // Counts interstitial and rewarded shows together.
    int shows = 0;
    void Initialize() override {}

  protected:
    void LoadVideoInterstitialFunc(AdTag) override {}
    // Ready at any time, so a request that does not arrive was held back by the facade's skip
    // counter or by NoAds, not by a missing ad.
    bool IsVideoInterstitialReadyFunc(AdTag) override { return true; }
    void ShowVideoInterstitialFunc(AdTag, Callback cb) override {
        ++shows;
        cb();
    }
    void LoadRewardedVideoFunc(AdTag) override {}
    bool IsRewardedVideoReadyFunc(AdTag) override { return true; }
    void ShowRewardedVideoFunc(AdTag, RewardCallback cb) override {
        ++shows;
        // Answers false, so a reward earned in a test can only have come from the facade itself.
        cb(false);
    }
    void ShowBannerFunc(AdTag) override {}
    void HideBannerFunc() override {}
};

class NoAdsCount : public whtest::AdStaticsTest {
  protected:
    // Not owned: AdManager::instance holds the object, and this pointer is for reading the count.
    CountingAds* ads = nullptr;
    void SetUp() override {
        AdStaticsTest::SetUp();
        auto a = std::make_unique<CountingAds>();
        ads = a.get();
        AdManager::instance = std::move(a);
    }
    // '1' where the request reached the implementation, '0' where it was skipped.
    std::string Interstitials(AdTag tag, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) {
            // The show is counted before the call returns, so comparing the count around one
            // request tells whether that request arrived.
            int before = ads->shows;
            AdManager::ShowVideoInterstitial(tag, [] {});
            out += ads->shows > before ? '1' : '0';
        }
        return out;
    }
};

TEST_F(NoAdsCount, InterstitialRequestsLeaveTheCountWhereItWas) {
    AdManager::SetAdSkipCount(AdTag::InterstitialRetry, 2);
    EXPECT_EQ(Interstitials(AdTag::InterstitialRetry, 1), "0");
    AdManager::NoAds = true;
    EXPECT_EQ(Interstitials(AdTag::InterstitialRetry, 5), "00000");
    EXPECT_EQ(AdManager::adSkipCountDic.at(AdTag::InterstitialRetry).skipCount, 1);
    EXPECT_EQ(Interstitials(AdTag::InterstitialClear, 3), "000");
    EXPECT_EQ(AdManager::adSkipCountDic.count(AdTag::InterstitialClear), 0u)
        << "no counter is created for a placement used only without ads";
    AdManager::NoAds = false;
    // With two skips per show and skipCount still at 1, the first request is the second skip, the
    // next one shows, and the last two are the skips of a new cycle. Had the five requests without
    // ads been counted, the pattern would be shifted.
    EXPECT_EQ(Interstitials(AdTag::InterstitialRetry, 4), "0100")
        << "one more skip, then the third request of the cycle shows";
}

TEST_F(NoAdsCount, RewardedRequestsEarnWithoutCounting) {
    // With a skip count of 1, a single counted request would already move skipCount away from 0,
    // which the check below would catch.
    AdManager::SetAdSkipCount(AdTag::RewardContinue, 1);
    AdManager::NoAds = true;
    int earned = 0;
    for (int i = 0; i < 3; ++i)
        AdManager::ShowRewardedVideo(AdTag::RewardContinue, [&](bool s) { earned += s; });
    EXPECT_EQ(earned, 3);
    EXPECT_EQ(ads->shows, 0);
    EXPECT_EQ(AdManager::adSkipCountDic.at(AdTag::RewardContinue).skipCount, 0);
    AdManager::ShowRewardedVideo(AdTag::RewardSkinSelectCoin, [](bool) {});
    EXPECT_EQ(AdManager::adSkipCountDic.count(AdTag::RewardSkinSelectCoin), 0u);
}

}  // namespace
