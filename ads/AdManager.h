#pragma once
// The one entry point through which every screen asks for an advertisement. Screens call
// the static operations with a placement and a callback; per-placement skip counts decide
// whether a request may show an ad at all, and the callback always comes exactly once,
// at once when nothing is shown. All of it runs on the main thread.
#include "ads/AdTag.h"

#include <functional>
#include <map>
#include <memory>

namespace wordhook {

class AdManager {
  public:
    using Callback = std::function<void()>;
    using RewardCallback = std::function<void(bool success)>;

    /// Lets one request of every skipNum + 1 through; a negative number lets all through.
    class AdSkipCount {
      public:
        AdTag adTag;
        int skipNum;
        int skipCount = 0;
        AdSkipCount(AdTag tag, int num) : adTag(tag), skipNum(num) {}
        /// Whether this request may show; advances the count.
        bool Check();
    };

    static inline std::unique_ptr<AdManager> instance;
    /// When true no ad is ever requested and every request succeeds at once.
    static inline bool NoAds = false;
    static inline std::map<AdTag, AdSkipCount> adSkipCountDic;

    virtual ~AdManager() = default;
    /// Sets up the ad network; called once by the start-up hook.
    virtual void Initialize() = 0;

    /// Start-up hook, run before the first scene: creates the network adapter as `instance`
    /// and initialises it.
    static void OnBeforeSceneLoadRuntimeMethod();

    static void LoadVideoInterstitial(AdTag tag);
    static bool IsVideoInterstitialReady(AdTag tag);
    static void ShowVideoInterstitial(AdTag tag, Callback callback, bool force = false);
    static void LoadRewardedVideo(AdTag tag);
    static bool IsRewardedVideoReady(AdTag tag);
    static void ShowRewardedVideo(AdTag tag, RewardCallback callback);
    static void ShowBanner(AdTag tag);
    static void HideBanner();
    /// Whether this request of the placement may show an ad; advances its counter.
    static bool CheckShowAd(AdTag adTag);
    /// Installs a fresh counter for the placement (its count starts again at 0).
    static void SetAdSkipCount(AdTag adTag, int num);

  protected:
    virtual void LoadVideoInterstitialFunc(AdTag tag) = 0;
    virtual bool IsVideoInterstitialReadyFunc(AdTag tag) = 0;
    virtual void ShowVideoInterstitialFunc(AdTag tag, Callback callback) = 0;
    virtual void LoadRewardedVideoFunc(AdTag tag) = 0;
    virtual bool IsRewardedVideoReadyFunc(AdTag tag) = 0;
    virtual void ShowRewardedVideoFunc(AdTag tag, RewardCallback callback) = 0;
    virtual void ShowBannerFunc(AdTag tag) = 0;
    virtual void HideBannerFunc() = 0;
};

}  // namespace wordhook
