#include "ads/DummyAdManager.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace wordhook {

void DummyAdManager::Darken(std::function<void()> then) {
    if (showBlack) showBlack();
    // A real-time timer: the wait ends while the game's time is paused, too.
    // The caller's callback does not depend on this object, so it comes even if the
    // implementation is replaced meanwhile.
    wh::Runtime::Get().AddTimer(
        BLACK_SECONDS,
        [then = std::move(then)] {
            if (hideAll) hideAll();
            then();
        },
        true);
}

void DummyAdManager::ShowVideoInterstitialFunc(AdTag tag, Callback callback) {
    if (NoAds) {
        if (callback) callback();
        return;
    }
    wh::Log::Info("ShowVideoInterstitial : {}", AdTagName(tag));
    Darken([callback = std::move(callback)] {
        if (callback) callback();
    });
}

void DummyAdManager::ShowRewardedVideoFunc(AdTag tag, RewardCallback callback) {
    if (NoAds) {
        if (callback) callback(true);
        return;
    }
    wh::Log::Info("ShowRewardedVideo : {}", AdTagName(tag));
    Darken([callback = std::move(callback)] {
        if (callback) callback(true);
    });
}

}  // namespace wordhook
