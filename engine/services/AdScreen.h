#pragma once
// How the local ad network puts its full-screen house ad and its banner on screen. The
// network owns the timing and the rules; a screen only draws and reports taps back through
// LocalAdNetwork::Close / Click. Without a screen the ads run invisibly (tests, tools).
#include "engine/core/Math.h"

#include <string>

namespace wh {

enum class AdKind { Interstitial, Rewarded, Banner };
/// "Interstitial", "Rewarded" or "Banner".
const char* AdKindName(AdKind kind);

/// What is on screen now, refreshed every frame while an ad shows.
struct AdShowing {
    AdKind kind = AdKind::Interstitial;
    std::string placement;
    double elapsedSeconds = 0;   ///< real seconds since the ad appeared
    double durationSeconds = 0;  ///< countdown (interstitial) or watch time (rewarded)
    bool closable = false;       ///< the close control may be used now
    bool rewardEarned = false;   ///< rewarded: watched to the end
};

class AdScreen {
  public:
    virtual ~AdScreen() = default;
    /// A full-screen ad appears above every scene.
    virtual void Open(const AdShowing& ad) = 0;
    /// Called once per frame while it shows (countdown, close control state).
    virtual void Refresh(const AdShowing& ad) = 0;
    /// The full-screen ad is gone.
    virtual void Close() = 0;
    /// The banner's visibility and background changed.
    virtual void SetBanner(bool visible, Color background) = 0;
};

}  // namespace wh
