/*
 * Gates static calls from the screens before they reach the installed ad implementation. A show
 * call passes NoAds, the placement's skip counter and a check that an implementation exists; what
 * passes goes to the matching virtual method, and what does not runs its callback at once. The
 * flag, the counters and the instance are static state shared by all callers.
 */
#include "ads/AdManager.h"

#include "ads/MaxAdManager.h"
#include "engine/core/Log.h"

namespace wordhook {

std::string AdTagName(AdTag tag) {
    switch (tag) {
        case AdTag::Default:
            return "Default";
        case AdTag::InterstitialClear:
            return "InterstitialClear";
        case AdTag::InterstitialRetry:
            return "InterstitialRetry";
        case AdTag::InterstitialSkip:
            return "InterstitialSkip";
        case AdTag::RewardContinue:
            return "RewardContinue";
        case AdTag::RewardSkinSelectCoin:
            return "RewardSkinSelectCoin";
        case AdTag::RewardStageSelectCoin:
            return "RewardStageSelectCoin";
    }
    return std::to_string(int(tag));
}

// With skipNum 2 the calls return false (count 1), false (count 2), then true (count back to 0).
// With skipNum 0 the count stays 0 and each call returns true.
bool AdManager::AdSkipCount::Check() {
    bool show = skipCount >= skipNum;
    if (skipCount < skipNum)
        ++skipCount;
    else
        skipCount = 0;
    return show;
}

void AdManager::OnBeforeSceneLoadRuntimeMethod() {
    instance = std::make_unique<MaxAdManager>();
    // Must follow the assignment: replacing an earlier MaxAdManager runs its destructor, which
    // empties the network's event table and would wipe handlers registered sooner.
    instance->Initialize();
}

namespace {
// Every screen expects the start-up hook to have run; without it no ad can show, and the
// callers still get their callbacks rather than a crash.
bool Missing() {
    static bool said = false;
    if (!AdManager::instance && !said) {
        said = true;
        wh::Log::Error("AdManager: no ad implementation is installed; ads are unavailable");
    }
    return !AdManager::instance;
}
}  // namespace

void AdManager::LoadVideoInterstitial(AdTag tag) {
    if (!Missing()) instance->LoadVideoInterstitialFunc(tag);
}

bool AdManager::IsVideoInterstitialReady(AdTag tag) {
    return NoAds || (!Missing() && instance->IsVideoInterstitialReadyFunc(tag));
}

void AdManager::ShowVideoInterstitial(AdTag tag, Callback callback, bool force) {
    // With force the counter is neither consulted nor advanced.
    if (NoAds || (!force && !CheckShowAd(tag)) || Missing()) {
        if (callback) callback();
        return;
    }
    // The wrapper is non-empty even when the caller passed no callback; MaxAdManager relies on
    // that, since a stored callback is its mark for a pending ad.
    instance->ShowVideoInterstitialFunc(tag, [callback = std::move(callback)] {
        if (callback) callback();
    });
}

void AdManager::LoadRewardedVideo(AdTag tag) {
    if (!Missing()) instance->LoadRewardedVideoFunc(tag);
}

bool AdManager::IsRewardedVideoReady(AdTag tag) {
    return NoAds || (!Missing() && instance->IsRewardedVideoReadyFunc(tag));
}

void AdManager::ShowRewardedVideo(AdTag tag, RewardCallback callback) {
    // A request that the skip count skips counts as earned.
    if (NoAds || !CheckShowAd(tag)) {
        if (callback) callback(true);
        return;
    }
    if (Missing()) {
        if (callback) callback(false);
        return;
    }
    instance->ShowRewardedVideoFunc(tag, [callback = std::move(callback)](bool success) {
        if (callback) callback(success);
    });
}

void AdManager::ShowBanner(AdTag tag) {
    if (NoAds || Missing()) return;
    instance->ShowBannerFunc(tag);
}

void AdManager::HideBanner() {
    if (!Missing()) instance->HideBannerFunc();
}

bool AdManager::CheckShowAd(AdTag adTag) {
    auto it = adSkipCountDic.find(adTag);
    // A placement without a configured number starts with skipNum 0, so its requests all pass.
    if (it == adSkipCountDic.end()) it = adSkipCountDic.emplace(adTag, AdSkipCount(adTag, 0)).first;
    return it->second.Check();
}

void AdManager::SetAdSkipCount(AdTag adTag, int num) {
    wh::Log::Info("SetAdSkipCount : {}, {}", AdTagName(adTag), num);
    // emplace keeps an existing entry, so without the erase the new number would be ignored.
    adSkipCountDic.erase(adTag);
    adSkipCountDic.emplace(adTag, AdSkipCount(adTag, num));
}

}  // namespace wordhook
