#pragma once
// An ad implementation without a network: it darkens the screen for one second of real
// time (also while the game's time is paused) and reports success.
#include "ads/AdManager.h"

#include <functional>

namespace wordhook {

class DummyAdManager : public AdManager {
  public:
    static constexpr double BLACK_SECONDS = 1.0;

    /// How the black overlay is shown and removed (the app points these at OverlapCanvas).
    static inline std::function<void()> showBlack;
    static inline std::function<void()> hideAll;

    void Initialize() override {}

  protected:
    void LoadVideoInterstitialFunc(AdTag) override {}
    bool IsVideoInterstitialReadyFunc(AdTag) override { return true; }
    void ShowVideoInterstitialFunc(AdTag tag, Callback callback) override;
    void LoadRewardedVideoFunc(AdTag) override {}
    bool IsRewardedVideoReadyFunc(AdTag) override { return true; }
    void ShowRewardedVideoFunc(AdTag tag, RewardCallback callback) override;
    void ShowBannerFunc(AdTag) override {}
    void HideBannerFunc() override {}

  private:
    void Darken(std::function<void()> then);
};

}  // namespace wordhook
