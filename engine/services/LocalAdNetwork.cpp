/*
 * Plays the part of an ad network with timers instead of real requests: a unit goes from Idle
 * through Loading to Ready, and showing it makes it Idle again. A valid SetSdkKey must come before
 * InitializeSdk, whose queued notice must run before loads are accepted. The one full-screen ad
 * lives in showing_: StartShow fills it, FrameRefresh updates its clock, TimeUp unlocks or rewards
 * it and Close removes it. Handlers are called through Notify, except for load results, which
 * FinishLoad reports straight from its timer. The banner is separate state that needs CreateBanner
 * first.
 */
#include "engine/services/LocalAdNetwork.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"

namespace wh {

const char* ConsentDialogStateName(ConsentDialogState s) {
    switch (s) {
        case ConsentDialogState::Unknown:
            return "Unknown";
        case ConsentDialogState::Applies:
            return "Applies";
        case ConsentDialogState::DoesNotApply:
            return "DoesNotApply";
    }
    // Reached only by a value outside the enum; with no default case, the compiler can warn about
    // a state that was left out.
    return "Unknown";
}

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "Interstitial";
        case AdKind::Rewarded:
            return "Rewarded";
        case AdKind::Banner:
            return "Banner";
    }
    return "Interstitial";
}

namespace {
// Follows --seed without taking a draw from the game's own sequence.
uint64_t FillSeed() {
    // Drawing from a copy leaves the game's engine where it was. The xor makes the seed differ
    // from the number the game itself will draw next.
    std::mt19937_64 copy = Random::Engine();
    return copy() ^ 0x5eedad5ULL;
}
}  // namespace

LocalAdNetwork::LocalAdNetwork(AdNetworkSettings settings, bool autoClose)
    : settings_(std::move(settings)), autoClose_(autoClose), fill_(FillSeed()) {
    // The two ids must differ: with equal ids the second assignment would replace the first, and
    // interstitial lookups would find nothing.
    units_[settings_.interstitialUnitId] = Unit{AdKind::Interstitial};
    units_[settings_.rewardedUnitId] = Unit{AdKind::Rewarded};
    banner_.unit = settings_.bannerUnitId;
    frameHook_ =
        Runtime::Get().AddPhaseHook(FramePhase::Render, [this](double) { FrameRefresh(); });
}

LocalAdNetwork::~LocalAdNetwork() {
    *alive_ = false;
    // The hook and the timers captured this, so they must go before the object does. If the
    // Runtime is already gone, there is nothing left to cancel.
    if (Runtime::Exists()) {
        auto& rt = Runtime::Get();
        rt.RemovePhaseHook(frameHook_);
        for (auto& [id, u] : units_)
            if (u.timer) rt.CancelTimer(u.timer);
        if (showing_ && showing_->timer) rt.CancelTimer(showing_->timer);
    }
}

// Notifications never run inside the call that caused them: they wait for the main-thread
// queue, and are dropped if the network is gone by then.
void LocalAdNetwork::Notify(std::function<void()> fn) {
    // The lambda holds its own share of alive_, so the flag can still be read after the network is
    // destroyed.
    Runtime::Get().Post([alive = alive_, fn = std::move(fn)] {
        if (*alive) fn();
    });
}

void LocalAdNetwork::SetSdkKey(const std::string& key) {
    keySet_ = IsValidSdkKey(key);
    // The key is never echoed, not even in the error.
    if (!keySet_) Log::Error("ad network: the SDK key is not of the expected form");
}

void LocalAdNetwork::InitializeSdk() {
    if (initStarted_) return;
    // The first call counts even without a valid key: later calls return at once, so the key has
    // to be set beforehand.
    initStarted_ = true;
    if (!keySet_) {
        Log::Error("ad network: initialisation without a valid SDK key; no ads will load");
        return;
    }
    Notify([this] {
        initialized_ = true;
        if (events_.sdkInitialized) events_.sdkInitialized(ConsentDialogState::DoesNotApply);
    });
}

// Gives null for an unknown id and also for an id of the other kind, so a rewarded unit cannot be
// loaded or shown as an interstitial.
LocalAdNetwork::Unit* LocalAdNetwork::FindUnit(const std::string& unit, AdKind kind) {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.kind == kind ? &it->second : nullptr;
}

const LocalAdNetwork::Unit* LocalAdNetwork::FindUnit(const std::string& unit, AdKind kind) const {
    auto it = units_.find(unit);
    return it != units_.end() && it->second.kind == kind ? &it->second : nullptr;
}

void LocalAdNetwork::LoadInterstitial(const std::string& unit) {
    Load(unit, AdKind::Interstitial);
}
void LocalAdNetwork::LoadRewardedAd(const std::string& unit) {
    Load(unit, AdKind::Rewarded);
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& unit) const {
    const Unit* u = FindUnit(unit, AdKind::Interstitial);
    return u && u->state == UnitState::Ready;
}

bool LocalAdNetwork::IsRewardedAdReady(const std::string& unit) const {
    const Unit* u = FindUnit(unit, AdKind::Rewarded);
    return u && u->state == UnitState::Ready;
}

void LocalAdNetwork::Load(const std::string& unit, AdKind kind) {
    Unit* u = FindUnit(unit, kind);
    // Captures the unit by value, because the queued failure runs after Load has returned and its
    // reference argument may be gone.
    auto fail = [this, unit, kind](int code, std::string why) {
        Notify([this, unit, kind, code, why] {
            auto& h = kind == AdKind::Interstitial ? events_.interstitialLoadFailed
                                                   : events_.rewardedLoadFailed;
            if (h) h(unit, AdError{code, why});
        });
    };
    if (!u) return fail(-1, "unknown ad unit");
    // initialized_ turns true only when the notice queued by InitializeSdk runs, so a load
    // requested straight after that call still fails.
    if (!initialized_) return fail(NOT_INITIALIZED, "the SDK is not initialised");
    if (u->state != UnitState::Idle) return;  // already loading or loaded
    u->state = UnitState::Loading;
    u->timer = Runtime::Get().AddTimer(settings_.loadLatencySeconds,
                                       [this, unit, kind] { FinishLoad(unit, kind); });
}

void LocalAdNetwork::FinishLoad(const std::string& unit, AdKind kind) {
    Unit* u = FindUnit(unit, kind);
    if (!u) return;
    u->timer = 0;
    // The draw starts at 0 and stays below 1, so a rate of 0 never fills. At a rate of 0.8, a draw
    // of 0.75 fills and 0.85 does not.
    bool filled = std::uniform_real_distribution<double>(0.0, 1.0)(fill_) < settings_.fillRate;
    // The state is settled before the handler runs, so a handler may show the ad at once or, after
    // no fill, start another load.
    u->state = filled ? UnitState::Ready : UnitState::Idle;
    bool inter = kind == AdKind::Interstitial;
    if (filled) {
        auto& h = inter ? events_.interstitialLoaded : events_.rewardedLoaded;
        if (h) h(unit);
    } else {
        auto& h = inter ? events_.interstitialLoadFailed : events_.rewardedLoadFailed;
        if (h) h(unit, AdError{NO_FILL, "no fill"});
    }
}

void LocalAdNetwork::ShowInterstitial(const std::string& unit, const std::string& placement) {
    StartShow(unit, AdKind::Interstitial, placement);
}

void LocalAdNetwork::ShowRewardedAd(const std::string& unit, const std::string& placement) {
    StartShow(unit, AdKind::Rewarded, placement);
}

void LocalAdNetwork::FailToDisplay(const std::string& unit, AdKind kind, int code,
                                   const char* why) {
    Notify([this, unit, kind, code, w = std::string(why)] {
        auto& h = kind == AdKind::Interstitial ? events_.interstitialFailedToDisplay
                                               : events_.rewardedFailedToDisplay;
        if (h) h(unit, AdError{code, w});
    });
}

void LocalAdNetwork::StartShow(const std::string& unit, AdKind kind, const std::string& placement) {
    Unit* u = FindUnit(unit, kind);
    if (!u || u->state != UnitState::Ready)
        return FailToDisplay(unit, kind, NOT_READY, "no ad is loaded");
    // Checked before the unit is touched, so the refused ad stays Ready and can be shown later.
    if (showing_) return FailToDisplay(unit, kind, ALREADY_SHOWING, "another ad is showing");
    u->state = UnitState::Idle;  // a shown ad is used up
    auto& rt = Runtime::Get();
    Show s;
    s.unit = unit;
    s.view.kind = kind;
    s.view.placement = placement;
    s.view.durationSeconds =
        kind == AdKind::Interstitial ? settings_.interstitialSeconds : settings_.rewardedSeconds;
    // A rewarded ad can always be closed (and then pays nothing); an interstitial only
    // after its countdown.
    s.view.closable = kind == AdKind::Rewarded;
    s.startReal = rt.RealTime();
    s.timer = rt.AddTimer(s.view.durationSeconds, [this] { TimeUp(); });
    // Stored before the screen opens, so a tap reported from then on finds the ad.
    showing_ = std::move(s);
    if (screen_) screen_->Open(showing_->view);
    Notify([this, unit, kind] {
        auto& h = kind == AdKind::Interstitial ? events_.interstitialDisplayed
                                               : events_.rewardedDisplayed;
        if (h) h(unit);
    });
}

void LocalAdNetwork::TimeUp() {
    if (!showing_) return;
    // The timer has fired; zero keeps Close, reached below through Hide, from cancelling a spent
    // id.
    showing_->timer = 0;
    showing_->view.closable = true;
    // Pins the clock to the full length, so the last refresh reads 30 of 30 s even if the latest
    // frame had 29.98.
    showing_->view.elapsedSeconds = showing_->view.durationSeconds;
    // The reward is queued here, ahead of the hidden notice from Close, even when auto-close ends
    // the ad in this same call. Closing earlier cancels the timer, so this point is not reached
    // and nothing is paid.
    if (showing_->view.kind == AdKind::Rewarded && !showing_->view.rewardEarned) {
        showing_->view.rewardEarned = true;
        Notify([this, unit = showing_->unit] {
            if (events_.rewardedReceivedReward)
                events_.rewardedReceivedReward(unit, AdReward{"coins", 1});
        });
    }
    if (screen_) screen_->Refresh(showing_->view);
    if (autoClose_) Hide();
}

bool LocalAdNetwork::Close() {
    if (!showing_ || !showing_->view.closable) return false;
    // Hidden is reported from the queue, like every other notification.
    std::string unit = showing_->unit;
    // Copied out with the unit id, because the reset below destroys the Show that holds them.
    AdKind kind = showing_->view.kind;
    if (showing_->timer) Runtime::Get().CancelTimer(showing_->timer);
    // Emptied before the hidden notice is queued, so its handler finds the slot free for another
    // ad.
    showing_.reset();
    if (screen_) screen_->Close();
    Notify([this, unit, kind] {
        auto& h =
            kind == AdKind::Interstitial ? events_.interstitialHidden : events_.rewardedHidden;
        if (h) h(unit);
    });
    return true;
}

void LocalAdNetwork::Hide() {
    Close();
}

// A click only reports: the ad stays up, its timer keeps running and each tap queues another
// notice.
bool LocalAdNetwork::Click() {
    if (!showing_) return false;
    std::string unit = showing_->unit;
    AdKind kind = showing_->view.kind;
    Notify([this, unit, kind] {
        auto& h =
            kind == AdKind::Interstitial ? events_.interstitialClicked : events_.rewardedClicked;
        if (h) h(unit);
    });
    return true;
}

void LocalAdNetwork::FrameRefresh() {
    if (!showing_) return;
    // Capped at the duration: 31.2 s after the start of a 30 s ad reads 30. Unlocking the close
    // control is left to TimeUp.
    showing_->view.elapsedSeconds =
        std::min(showing_->view.durationSeconds, Runtime::Get().RealTime() - showing_->startReal);
    if (screen_) screen_->Refresh(showing_->view);
}

std::optional<AdShowing> LocalAdNetwork::Showing() const {
    if (!showing_) return std::nullopt;
    // Hands out a copy, which neither follows later frames nor dangles once the ad closes.
    return showing_->view;
}

void LocalAdNetwork::CreateBanner(const std::string& unit, BannerPosition position) {
    if (unit != banner_.unit) return Log::Warning("ad network: no banner unit {}", unit);
    // Opens the way for the colour, show and hide calls, which are dropped, not remembered, until
    // this has run. Nothing is sent to the screen yet.
    banner_.created = true;
    banner_.position = position;
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& unit, Color color) {
    if (unit != banner_.unit || !banner_.created) return;
    banner_.background = color;
    // Passes the current visibility along, so changing the colour of a hidden banner does not
    // reveal it.
    if (screen_) screen_->SetBanner(banner_.visible, banner_.background);
}

void LocalAdNetwork::ShowBanner(const std::string& unit) {
    if (unit != banner_.unit || !banner_.created) return;
    banner_.visible = true;
    if (screen_) screen_->SetBanner(true, banner_.background);
}

void LocalAdNetwork::HideBanner(const std::string& unit) {
    if (unit != banner_.unit || !banner_.created) return;
    banner_.visible = false;
    if (screen_) screen_->SetBanner(false, banner_.background);
}

bool LocalAdNetwork::ClickBanner() {
    // Visibility is enough to test, since ShowBanner sets it only on a created banner.
    if (!banner_.visible) return false;
    std::string unit = banner_.unit;
    Notify([this, unit] {
        if (events_.bannerClicked) events_.bannerClicked(unit);
    });
    return true;
}

}  // namespace wh
