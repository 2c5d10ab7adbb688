#pragma once
// The ad implementation the app uses: it connects the facade to the ad-mediation network,
// keeps one interstitial and one rewarded ad loaded, retries failed loads every 3 seconds,
// turns the network's notifications into the facade's callbacks (each exactly once),
// reports ad views and clicks to analytics, and takes the interstitial skip numbers from
// remote configuration.
#include "ads/AdManager.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/Services.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace wordhook {

class MaxAdManager : public AdManager {
  public:
    static constexpr double RETRY_SECONDS = 3.0;
    static constexpr const char* SKIP_NUM_CLEAR = "ad_skip_num_clear";
    static constexpr const char* SKIP_NUM_RETRY = "ad_skip_num_retry";
    static constexpr const char* SKIP_NUM_SKIP = "ad_skip_num_skip";

    /// Uses the installed services (wh::Services) and their ad unit ids.
    MaxAdManager();
    /// Uses the given network and remote configuration (nullptr: the defaults only).
    MaxAdManager(wh::AdNetwork& network, wh::RemoteConfig* remote, wh::AdUnitIds units);
    ~MaxAdManager() override;

    void Initialize() override;

    static std::string TagToString(AdTag tag) { return AdTagName(tag); }
    /// The built-in skip number of `key` (one of the three SKIP_NUM keys), in effect until
    /// remote configuration sets one.
    static int DefaultSkipNum(const char* key);
    /// A remote whole number as the skip number of `key`: a negative one is refused with a
    /// log line naming the key, and the built-in number is kept; one past the 32-bit range
    /// clamps to its top, with a log line (plain narrowing would give an unrelated count).
    static int SkipNumFromRemote(const char* key, int64_t value);

    bool InterstitialPending() const { return bool(interstitialCallback); }
    bool RewardedPending() const { return bool(rewardedCallback); }
    bool SdkInitialized() const { return sdkInitialized_; }

    // Notification handlers, one per network notification.
    void OnInterstitialLoadedEvent(const std::string& adUnitId);
    void OnInterstitialFailedEvent(const std::string& adUnitId, int errorCode);
    void InterstitialFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnInterstitialDismissedEvent(const std::string& adUnitId);
    void OnInterstitialClickedEvent(const std::string& adUnitId);
    void OnRewardedAdLoadedEvent(const std::string& adUnitId);
    void OnRewardedAdFailedEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int errorCode);
    void OnRewardedAdDisplayedEvent(const std::string& adUnitId);
    void OnRewardedAdClickedEvent(const std::string& adUnitId);
    void OnRewardedAdDismissedEvent(const std::string& adUnitId);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const wh::AdReward& reward);
    void OnBannerAdClickedEvent(const std::string& adUnitId);

    void InitializeBannerAds();

  protected:
    void LoadVideoInterstitialFunc(AdTag tag) override;
    bool IsVideoInterstitialReadyFunc(AdTag tag) override;
    void ShowVideoInterstitialFunc(AdTag tag, Callback callback) override;
    void LoadRewardedVideoFunc(AdTag tag) override;
    bool IsRewardedVideoReadyFunc(AdTag tag) override;
    void ShowRewardedVideoFunc(AdTag tag, RewardCallback callback) override;
    void ShowBannerFunc(AdTag tag) override;
    void HideBannerFunc() override;

  private:
    void OnSdkInitialized(wh::ConsentDialogState consent);
    void InitializeInterstitialAds();
    void LoadInterstitial();
    void InitializeRewardedAds();
    void LoadRewardedAd();
    void ApplyRemoteConfig();
    void RetryLater(void (MaxAdManager::*load)());
    void FinishInterstitial();
    void FinishRewarded(bool success);

    std::string interstitialAdUnitId;
    Callback interstitialCallback;
    std::string rewardedAdUnitId;
    RewardCallback rewardedCallback;
    std::string bannerAdUnitId;

    wh::AdNetwork* network_;
    wh::RemoteConfig* remote_;
    std::string sdkKey_;
    bool sdkInitialized_ = false;
    std::vector<int> timers_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wordhook
