/*
 * Publishes a snapshot of the ad state to the driver as JSON, rebuilt each time the section's
 * callback runs. It reads the facade's shared counters and readiness checks, none of which advance
 * a skip count.
 */
#include "ads/AdsDriver.h"

#include "ads/MaxAdManager.h"
#include "engine/driver/Driver.h"
#include "engine/services/LocalAdNetwork.h"

#include <nlohmann/json.hpp>

namespace wordhook {
namespace {
using ordered_json = nlohmann::json;  // the state object sorts its keys anyway

ordered_json SkipCounts() {
    ordered_json out = ordered_json::object();
    for (auto& [tag, count] : AdManager::adSkipCountDic)
        out[AdTagName(tag)] = {{"skipNum", count.skipNum}, {"skipCount", count.skipCount}};
    return out;
}

// Gives JSON null both without a network and with no ad on screen.
ordered_json Showing(wh::LocalAdNetwork* network) {
    if (!network) return nullptr;
    auto s = network->Showing();
    if (!s) return nullptr;
    return {{"kind", wh::AdKindName(s->kind)},
            {"placement", s->placement},
            {"elapsedSeconds", s->elapsedSeconds},
            {"durationSeconds", s->durationSeconds},
            {"closable", s->closable},
            {"rewardEarned", s->rewardEarned}};
}
}  // namespace

void RegisterAdsDriverSection(wh::LocalAdNetwork* network) {
    wh::Driver::AddStateSection("ads", [network]() -> nlohmann::json {
        ordered_json st;
        st["noAds"] = AdManager::NoAds;
        st["skipCounts"] = SkipCounts();
        // The cast gives nullptr for no instance or another implementation, and both pending flags
        // then read false.
        auto* max = dynamic_cast<MaxAdManager*>(AdManager::instance.get());
        st["pending"] = {{"interstitial", max && max->InterstitialPending()},
                         {"rewarded", max && max->RewardedPending()}};
        // Tested first so that reading the state never triggers the facade's logged error about a
        // missing implementation. With an instance present, NoAds makes both ads read as ready.
        bool has = bool(AdManager::instance);
        st["ready"] = {{"interstitial", has && AdManager::IsVideoInterstitialReady(AdTag::Default)},
                       {"rewarded", has && AdManager::IsRewardedVideoReady(AdTag::Default)}};
        st["showing"] = Showing(network);
        st["banner"] = network && network->BannerVisible();
        return st;
    });
}

}  // namespace wordhook
