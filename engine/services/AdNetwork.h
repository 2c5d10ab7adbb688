#pragma once
// The ad-mediation service as the game's ad adapter sees it: an SDK key, one
// initialisation, interstitial, rewarded and banner ad units, and notifications.
// Notifications arrive on the main thread, never inside the call that caused them.
#include "engine/core/Math.h"

#include <functional>
#include <string>

namespace wh {

/// Whether the SDK must show a consent dialog (as its configuration reports it).
enum class ConsentDialogState { Unknown, Applies, DoesNotApply };
/// The state's name, e.g. "DoesNotApply".
const char* ConsentDialogStateName(ConsentDialogState s);

enum class BannerPosition { TopCenter, BottomCenter };

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

/// One handler per notification; an empty handler means "not subscribed".
struct AdNetworkEvents {
    std::function<void(ConsentDialogState)> sdkInitialized;

    std::function<void(const std::string& unit)> interstitialLoaded;
    std::function<void(const std::string& unit, const AdError&)> interstitialLoadFailed;
    std::function<void(const std::string& unit, const AdError&)> interstitialFailedToDisplay;
    std::function<void(const std::string& unit)> interstitialDisplayed;
    std::function<void(const std::string& unit)> interstitialHidden;
    std::function<void(const std::string& unit)> interstitialClicked;

    std::function<void(const std::string& unit)> rewardedLoaded;
    std::function<void(const std::string& unit, const AdError&)> rewardedLoadFailed;
    std::function<void(const std::string& unit, const AdError&)> rewardedFailedToDisplay;
    std::function<void(const std::string& unit)> rewardedDisplayed;
    std::function<void(const std::string& unit)> rewardedClicked;
    std::function<void(const std::string& unit)> rewardedHidden;
    std::function<void(const std::string& unit, const AdReward&)> rewardedReceivedReward;

    std::function<void(const std::string& unit)> bannerClicked;
};

class AdNetwork {
  public:
    virtual ~AdNetwork() = default;

    /// The notification table; assign handlers on the main thread before they can fire.
    AdNetworkEvents& Events() { return events_; }

    /// Gives the SDK its account key (call before InitializeSdk).
    virtual void SetSdkKey(const std::string& key) = 0;
    /// Starts initialisation; `sdkInitialized` fires once, later.
    virtual void InitializeSdk() = 0;

    /// Starts loading an interstitial for `unit`; ignored while one is loading or ready.
    virtual void LoadInterstitial(const std::string& unit) = 0;
    /// True when an interstitial for `unit` is loaded and not yet shown.
    virtual bool IsInterstitialReady(const std::string& unit) const = 0;
    /// Shows the loaded interstitial full screen; failure comes as `interstitialFailedToDisplay`.
    virtual void ShowInterstitial(const std::string& unit, const std::string& placement) = 0;

    /// The same three operations for rewarded ads.
    virtual void LoadRewardedAd(const std::string& unit) = 0;
    virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
    virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;

    /// Creates the banner for `unit` at a screen position (hidden until ShowBanner).
    virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
    /// Background colour behind the banner (transparent or opaque black in the game).
    virtual void SetBannerBackgroundColor(const std::string& unit, Color color) = 0;
    virtual void ShowBanner(const std::string& unit) = 0;
    virtual void HideBanner(const std::string& unit) = 0;

  protected:
    AdNetworkEvents events_;
};

}  // namespace wh
