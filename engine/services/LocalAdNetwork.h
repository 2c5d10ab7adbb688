#pragma once
// Our own ad network: house ads drawn by the game itself. Loads finish after the
// configured latency and fill with the configured rate; a shown ad covers every scene until
// it is closed. An interstitial can be closed after its countdown; a rewarded ad pays only
// when watched to its end, and closing it earlier reports "hidden" without a reward. With
// auto-close on (headless runs) an ad closes by itself when its time is up.
#include "engine/services/AdNetwork.h"
#include "engine/services/AdScreen.h"
#include "engine/services/ServiceSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace wh {

class LocalAdNetwork final : public AdNetwork {
  public:
    /// Error codes of the notifications.
    static constexpr int NO_FILL = 204;
    static constexpr int NOT_READY = -23;
    static constexpr int ALREADY_SHOWING = -24;
    static constexpr int NOT_INITIALIZED = -5;

    /// Needs a live Runtime (timers, main-thread queue); `autoClose` as described above.
    LocalAdNetwork(AdNetworkSettings settings, bool autoClose);
    ~LocalAdNetwork() override;

    /// Draws the ads; nullptr runs them invisibly. The screen must outlive its use here.
    void SetScreen(AdScreen* screen) { screen_ = screen; }

    void SetSdkKey(const std::string& key) override;
    void InitializeSdk() override;
    void LoadInterstitial(const std::string& unit) override;
    bool IsInterstitialReady(const std::string& unit) const override;
    void ShowInterstitial(const std::string& unit, const std::string& placement) override;
    void LoadRewardedAd(const std::string& unit) override;
    bool IsRewardedAdReady(const std::string& unit) const override;
    void ShowRewardedAd(const std::string& unit, const std::string& placement) override;
    void CreateBanner(const std::string& unit, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& unit, Color color) override;
    void ShowBanner(const std::string& unit) override;
    void HideBanner(const std::string& unit) override;

    /// The player taps the close control; false (nothing happens) when no ad shows or an
    /// interstitial's countdown is still running.
    bool Close();
    /// The player taps the ad itself; false when no full-screen ad shows.
    bool Click();
    /// The player taps the banner; false when it is not visible.
    bool ClickBanner();

    /// The full-screen ad on screen now, if any (main thread).
    std::optional<AdShowing> Showing() const;
    /// True while the banner is shown.
    bool BannerVisible() const { return banner_.visible; }
    /// True once initialisation has been reported.
    bool Initialized() const { return initialized_; }

  private:
    enum class UnitState { Idle, Loading, Ready };
    struct Unit {
        AdKind kind;
        UnitState state = UnitState::Idle;
        int timer = 0;
    };
    struct Show {
        AdShowing view;
        std::string unit;
        double startReal = 0;
        int timer = 0;
    };
    struct Banner {
        std::string unit;
        bool created = false, visible = false;
        BannerPosition position = BannerPosition::BottomCenter;
        Color background = Color::Clear();
    };

    Unit* FindUnit(const std::string& unit, AdKind kind);
    const Unit* FindUnit(const std::string& unit, AdKind kind) const;
    void Load(const std::string& unit, AdKind kind);
    void FinishLoad(const std::string& unit, AdKind kind);
    void StartShow(const std::string& unit, AdKind kind, const std::string& placement);
    void TimeUp();
    void Hide();
    void FrameRefresh();
    void FailToDisplay(const std::string& unit, AdKind kind, int code, const char* why);
    void Notify(std::function<void()> fn);

    AdNetworkSettings settings_;
    bool autoClose_;
    bool keySet_ = false;
    bool initStarted_ = false, initialized_ = false;
    std::map<std::string, Unit> units_;
    std::optional<Show> showing_;
    Banner banner_;
    AdScreen* screen_ = nullptr;
    std::mt19937_64 fill_;
    int frameHook_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace wh
