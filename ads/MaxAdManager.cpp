/*
 * Drives an ad-mediation network through its event table and hands the outcome back to the callers
 * of the facade. Initialize installs the first handler and starts the SDK; when the SDK reports
 * in, the interstitial and rewarded handlers are installed and the first loads begin. From then on
 * a failed load schedules a retry, and a closed or undisplayable ad starts the next load before
 * its caller hears of it. One stored callback per ad kind doubles as the mark that a show is
 * pending. A flag shared with timers and posted tasks tells them when this object is gone.
 */
#include "ads/MaxAdManager.h"

#include "analytics/AnalyticsManager.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#include <limits>
#include <map>

namespace wordhook {
namespace {
// The constructor needs a reference, so a missing network has to stop here, before the pointer is
// dereferenced.
wh::AdNetwork& InstalledNetwork() {
    WH_ASSERT(wh::Services::Ads(), "MaxAdManager needs an installed ad network");
    return *wh::Services::Ads();
}
}  // namespace

MaxAdManager::MaxAdManager()
    : MaxAdManager(InstalledNetwork(), wh::Services::Remote(), wh::Services::AdUnits()) {}

MaxAdManager::MaxAdManager(wh::AdNetwork& network, wh::RemoteConfig* remote, wh::AdUnitIds units)
    : interstitialAdUnitId(std::move(units.interstitial)),
      rewardedAdUnitId(std::move(units.rewarded)),
      bannerAdUnitId(std::move(units.banner)),
      network_(&network),
      remote_(remote),
      sdkKey_(std::move(units.sdkKey)) {}

// Order matters little between the steps, but each covers a different route back into this object:
// the flag stops tasks already posted, the cancelling stops retry timers, and the emptied event
// table stops the network.
MaxAdManager::~MaxAdManager() {
    *alive_ = false;
    // At shutdown the runtime may already be gone, and its timers with it.
    if (wh::Runtime::Exists())
        for (int id : timers_) wh::Runtime::Get().CancelTimer(id);
    // The network may outlive us: leave no handler pointing here.
    network_->Events() = wh::AdNetworkEvents{};
}

void MaxAdManager::Initialize() {
    // The handler is in place before InitializeSdk, so a network that reports during that call is
    // heard as well.
    network_->Events().sdkInitialized = [this](wh::ConsentDialogState c) { OnSdkInitialized(c); };
    network_->SetSdkKey(sdkKey_);
    network_->InitializeSdk();
    // The lambdas below hold their own reference to the flag, so they can read it after this
    // object has been destroyed; `this` may be used only once the flag has been seen to be true.
    auto alive = alive_;
    if (!remote_) {
        // No remote configuration at all: the built-in numbers, as after a failed fetch.
        wh::Runtime::Get().Post([this, alive] {
            if (*alive) ApplyRemoteConfig();
        });
        return;
    }
    std::map<std::string, int64_t> defaults;
    for (const char* key : {SKIP_NUM_CLEAR, SKIP_NUM_RETRY, SKIP_NUM_SKIP})
        defaults[key] = DefaultSkipNum(key);
    remote_->SetDefaults(defaults);
    // The fetch completes on a worker; the counters are only touched on the main thread.
    remote_->Fetch(0, [this, alive](bool) {
        // The flag is tested inside the posted task, not on the worker: on the main thread the
        // object cannot be destroyed between the test and the call. The fetch's success value is
        // ignored because the counters are installed either way.
        wh::Runtime::Get().Post([this, alive] {
            if (*alive) ApplyRemoteConfig();
        });
    });
}

int MaxAdManager::DefaultSkipNum(const char* key) {
    // Copied into a string so that the comparisons below compare text; comparing the bare pointers
    // would depend on where the literals are stored.
    const std::string k = key;
    // With 2, one retry request in three may show an ad; with 1, every second skip request; with
    // 0, as for the clear key or an unknown one, every request.
    return k == SKIP_NUM_RETRY ? 2 : k == SKIP_NUM_SKIP ? 1 : 0;
}

// The range is checked in 64 bits, before narrowing. For the retry key, 5 gives 5, -1 gives the
// built-in 2, and 3000000000 gives 2147483647.
int MaxAdManager::SkipNumFromRemote(const char* key, int64_t value) {
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (value < 0) {
        // A count of skipped requests is never negative; as one it would show every ad.
        int fallback = DefaultSkipNum(key);
        wh::Log::Warning(
            "remote value {} = {} is negative, and skip numbers count skipped requests; "
            "keeping the default {}",
            key, value, fallback);
        return fallback;
    }
    if (value <= hi) return int(value);
    wh::Log::Warning("remote value {} = {} is outside the 32-bit range; using {}", key, value, hi);
    return int(hi);
}

void MaxAdManager::ApplyRemoteConfig() {
    // Activation comes before the reads below, so that they see the values just fetched.
    if (remote_) remote_->Activate();  // after a failed fetch the values in effect stay
    auto skipNum = [this](const char* key) {
        return remote_ ? SkipNumFromRemote(key, remote_->GetInt64(key)) : DefaultSkipNum(key);
    };
    // Installing a counter restarts its count at 0, so requests counted before the configuration
    // arrived no longer matter.
    SetAdSkipCount(AdTag::InterstitialClear, skipNum(SKIP_NUM_CLEAR));
    SetAdSkipCount(AdTag::InterstitialRetry, skipNum(SKIP_NUM_RETRY));
    SetAdSkipCount(AdTag::InterstitialSkip, skipNum(SKIP_NUM_SKIP));
}

void MaxAdManager::OnSdkInitialized(wh::ConsentDialogState consent) {
    if (sdkInitialized_) return;  // the network reports once; a repeat changes nothing
    sdkInitialized_ = true;
    wh::Log::Info("Ad SDK initialized: consent dialog state {}",
                  wh::ConsentDialogStateName(consent));
    InitializeInterstitialAds();
    InitializeRewardedAds();
}

// The handlers are set before the load at the end, so its result cannot arrive unheard. They
// capture a bare `this`, which is why the destructor empties the event table.
void MaxAdManager::InitializeInterstitialAds() {
    auto& e = network_->Events();
    e.interstitialLoaded = [this](const std::string& u) { OnInterstitialLoadedEvent(u); };
    e.interstitialLoadFailed = [this](const std::string& u, const wh::AdError& err) {
        OnInterstitialFailedEvent(u, err.code);
    };
    e.interstitialFailedToDisplay = [this](const std::string& u, const wh::AdError& err) {
        InterstitialFailedToDisplayEvent(u, err.code);
    };
    e.interstitialHidden = [this](const std::string& u) { OnInterstitialDismissedEvent(u); };
    e.interstitialClicked = [this](const std::string& u) { OnInterstitialClickedEvent(u); };
    LoadInterstitial();
}

void MaxAdManager::LoadInterstitial() {
    network_->LoadInterstitial(interstitialAdUnitId);
}

void MaxAdManager::InitializeRewardedAds() {
    auto& e = network_->Events();
    e.rewardedLoaded = [this](const std::string& u) { OnRewardedAdLoadedEvent(u); };
    e.rewardedLoadFailed = [this](const std::string& u, const wh::AdError& err) {
        OnRewardedAdFailedEvent(u, err.code);
    };
    e.rewardedFailedToDisplay = [this](const std::string& u, const wh::AdError& err) {
        OnRewardedAdFailedToDisplayEvent(u, err.code);
    };
    e.rewardedDisplayed = [this](const std::string& u) { OnRewardedAdDisplayedEvent(u); };
    e.rewardedClicked = [this](const std::string& u) { OnRewardedAdClickedEvent(u); };
    e.rewardedHidden = [this](const std::string& u) { OnRewardedAdDismissedEvent(u); };
    e.rewardedReceivedReward = [this](const std::string& u, const wh::AdReward& r) {
        OnRewardedAdReceivedRewardEvent(u, r);
    };
    LoadRewardedAd();
}

void MaxAdManager::LoadRewardedAd() {
    network_->LoadRewardedAd(rewardedAdUnitId);
}

void MaxAdManager::InitializeBannerAds() {
    network_->CreateBanner(bannerAdUnitId, wh::BannerPosition::BottomCenter);
    // Clear until ShowBannerFunc paints it black; HideBannerFunc makes it clear again.
    network_->SetBannerBackgroundColor(bannerAdUnitId, wh::Color::Clear());
    network_->Events().bannerClicked = [this](const std::string& u) { OnBannerAdClickedEvent(u); };
}

// Every failure waits its own 3 seconds; there is no limit and no growing delay.
void MaxAdManager::RetryLater(void (MaxAdManager::*load)()) {
    auto alive = alive_;
    // The timer's id is known only after AddTimer returns, yet the callback needs it, so both
    // share this holder.
    auto holder = std::make_shared<int>(0);
    int id = wh::Runtime::Get().AddTimer(RETRY_SECONDS, [this, alive, load, holder] {
        if (!*alive) return;
        // A timer that has fired leaves the list, which then holds only waiting ones and does not
        // grow with each failure.
        std::erase(timers_, *holder);
        (this->*load)();
    });
    *holder = id;
    timers_.push_back(id);
}

// The callback is taken out before it runs, so a notification that arrives again (or a
// callback that shows the next ad) can never call it a second time.
void MaxAdManager::FinishInterstitial() {
    Callback cb = std::move(interstitialCallback);
    // A moved-from std::function has an unspecified state; the explicit null is what lets the next
    // show pass the pending test.
    interstitialCallback = nullptr;
    if (cb) cb();
}

// The first outcome wins. After an earned reward the callback is already gone, so the `false` from
// the later hidden notification does nothing.
void MaxAdManager::FinishRewarded(bool success) {
    RewardCallback cb = std::move(rewardedCallback);
    rewardedCallback = nullptr;
    if (cb) cb(success);
}

// Nothing to record: readiness is asked of the network whenever it is needed.
void MaxAdManager::OnInterstitialLoadedEvent(const std::string&) {}

void MaxAdManager::OnInterstitialFailedEvent(const std::string& adUnitId, int) {
    if (adUnitId != interstitialAdUnitId) return;
    RetryLater(&MaxAdManager::LoadInterstitial);
}

// The caller's callback runs just as after a dismissed ad, so the game goes on whether or not the
// ad appeared.
void MaxAdManager::InterstitialFailedToDisplayEvent(const std::string& adUnitId, int) {
    if (adUnitId != interstitialAdUnitId) return;
    LoadInterstitial();
    FinishInterstitial();
}

void MaxAdManager::OnInterstitialDismissedEvent(const std::string& adUnitId) {
    if (adUnitId != interstitialAdUnitId) return;
    // The next load is requested first, because the callback may run any game code, including
    // another request for an ad.
    LoadInterstitial();
    FinishInterstitial();
}

void MaxAdManager::OnInterstitialClickedEvent(const std::string& adUnitId) {
    wh::Log::Info("OnInterstitialClickedEvent adUnitId: {}", adUnitId);
    AnalyticsManager::LogEvent("af_ad_click", "af_adrev_ad_type", "Interstitial");
}

void MaxAdManager::OnRewardedAdLoadedEvent(const std::string&) {}

void MaxAdManager::OnRewardedAdFailedEvent(const std::string& adUnitId, int) {
    if (adUnitId != rewardedAdUnitId) return;
    RetryLater(&MaxAdManager::LoadRewardedAd);
}

void MaxAdManager::OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, int) {
    wh::Log::Info("OnRewardedAdFailedToDisplayEvent");
    if (adUnitId != rewardedAdUnitId) return;
    LoadRewardedAd();
    FinishRewarded(false);
}

void MaxAdManager::OnRewardedAdDisplayedEvent(const std::string&) {}

void MaxAdManager::OnRewardedAdClickedEvent(const std::string& adUnitId) {
    wh::Log::Info("OnRewardedAdClickedEvent adUnitId: {}", adUnitId);
    AnalyticsManager::LogEvent("af_ad_click", "af_adrev_ad_type", "Reward");
}

void MaxAdManager::OnRewardedAdDismissedEvent(const std::string& adUnitId) {
    wh::Log::Info("OnRewardedAdDismissedEvent");
    if (adUnitId != rewardedAdUnitId) return;
    LoadRewardedAd();
    // Reports failure only when no reward came before; otherwise the callback has already been
    // taken.
    FinishRewarded(false);
}

// The reward counts only while the callback is still held, so it has to arrive before the hidden
// notification.
void MaxAdManager::OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                                   const wh::AdReward&) {
    wh::Log::Info("OnRewardedAdReceivedRewardEvent");
    if (adUnitId != rewardedAdUnitId) return;
    // No load here: the hidden notification that follows loads the next ad.
    FinishRewarded(true);
}

void MaxAdManager::OnBannerAdClickedEvent(const std::string& adUnitId) {
    wh::Log::Info("OnBannerAdClickedEvent adUnitId: {}", adUnitId);
    AnalyticsManager::LogEvent("af_ad_click", "af_adrev_ad_type", "Banner");
}

// The tag plays no part: all placements share one interstitial unit, and an ad that is ready is
// not loaded again.
void MaxAdManager::LoadVideoInterstitialFunc(AdTag) {
    if (!network_->IsInterstitialReady(interstitialAdUnitId)) LoadInterstitial();
}

bool MaxAdManager::IsVideoInterstitialReadyFunc(AdTag) {
    return network_->IsInterstitialReady(interstitialAdUnitId);
}

void MaxAdManager::ShowVideoInterstitialFunc(AdTag tag, Callback callback) {
    // A second show while one is pending would orphan the first callback: refuse it.
    if (interstitialCallback || !network_->IsInterstitialReady(interstitialAdUnitId)) {
        if (callback) callback();
        return;
    }
    // In view events this parameter carries the placement's name, such as "InterstitialRetry"; in
    // click events the same parameter carries the kind of ad.
    AnalyticsManager::LogEvent("af_ad_view", "af_adrev_ad_type", TagToString(tag));
    // Stored before the show, so a notification sent from within that call finds it.
    interstitialCallback = std::move(callback);
    network_->ShowInterstitial(interstitialAdUnitId, TagToString(tag));
}

void MaxAdManager::LoadRewardedVideoFunc(AdTag) {
    if (!network_->IsRewardedAdReady(rewardedAdUnitId)) LoadRewardedAd();
}

bool MaxAdManager::IsRewardedVideoReadyFunc(AdTag) {
    return network_->IsRewardedAdReady(rewardedAdUnitId);
}

void MaxAdManager::ShowRewardedVideoFunc(AdTag tag, RewardCallback callback) {
    // The same refusal as for interstitials, but it answers false, so the caller grants nothing.
    if (rewardedCallback || !network_->IsRewardedAdReady(rewardedAdUnitId)) {
        if (callback) callback(false);
        return;
    }
    AnalyticsManager::LogEvent("af_ad_view", "af_adrev_ad_type", TagToString(tag));
    rewardedCallback = std::move(callback);
    network_->ShowRewardedAd(rewardedAdUnitId, TagToString(tag));
}

void MaxAdManager::ShowBannerFunc(AdTag tag) {
    AnalyticsManager::LogEvent("af_ad_view", "af_adrev_ad_type", TagToString(tag));
    network_->SetBannerBackgroundColor(bannerAdUnitId, wh::Color::Black());
    network_->ShowBanner(bannerAdUnitId);
}

void MaxAdManager::HideBannerFunc() {
    network_->SetBannerBackgroundColor(bannerAdUnitId, wh::Color::Clear());
    network_->HideBanner(bannerAdUnitId);
}

}  // namespace wordhook
