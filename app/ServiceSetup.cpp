#include "app/ServiceSetup.h"

#include "ads/AdManager.h"
#include "ads/AdsDriver.h"
#include "ads/DummyAdManager.h"
#include "ads/HouseAdScreen.h"
#include "analytics/AnalyticsDriver.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/PrefsKeyValueStore.h"
#include "base/AppSettings.h"
#include "base/SettingManager.h"
#include "engine/platform/FrameLoop.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Services.h"
#include "progress/PlayerRecord.h"
#include "ui/OverlapCanvas.h"

#include <memory>
#include <vector>

namespace wordhook::ServiceSetup {
namespace {
// The outside services live for the run and are ended by Shutdown, after the runtime has
// joined every worker. The holder is never destroyed at exit: the services' destructors talk
// to the runtime and the log, whose own statics may be gone by then.
struct OutsideServices {
    std::unique_ptr<wh::LocalAdNetwork> ads;
    std::unique_ptr<wh::LocalRemoteConfig> remote;
    std::unique_ptr<wh::LocalAnalytics> analytics;
    std::unique_ptr<HouseAdScreen> adScreen;
    PrefsKeyValueStore analyticsStore;
};
OutsideServices& Outside() {
    static OutsideServices* s = new OutsideServices;
    return *s;
}

// The services' settings from the settings registry's records (already content-checked).
wh::ServiceSettings ReadServiceSettings(const std::string& contentDir) {
    auto data = SettingManager::CachedSettings(contentDir);
    auto get = [&data]<class T>(T*) -> std::shared_ptr<const T> {
        for (auto& r : data->dataRecords)
            if (auto t = std::dynamic_pointer_cast<const T>(r)) return t;
        return nullptr;
    };
    wh::ServiceSettings s;
    if (auto a = get((AdNetworkSetting*)nullptr)) {
        s.ads = {a->sdkKey,
                 a->interstitialUnitId,
                 a->rewardedUnitId,
                 a->bannerUnitId,
                 a->loadLatencySeconds,
                 a->fillRate,
                 a->interstitialSeconds,
                 a->rewardedSeconds};
    }
    if (auto r = get((RemoteConfigSetting*)nullptr))
        s.remoteConfig = {r->source, r->timeoutSeconds};
    if (auto c = get((AnalyticsSetting*)nullptr)) s.analytics.collector = c->collector;
    return s;
}
}  // namespace

void Register(wh::Runtime& rt) {
    wh::ServiceSettings settings = ReadServiceSettings(rt.Config().contentDir);
    auto& o = Outside();
    // Headless runs have nobody to close an ad: it closes when its time is up.
    o.ads = std::make_unique<wh::LocalAdNetwork>(settings.ads, rt.Headless());
    o.adScreen = std::make_unique<HouseAdScreen>(*o.ads);
    o.ads->SetScreen(o.adScreen.get());
    o.remote =
        std::make_unique<wh::LocalRemoteConfig>(settings.remoteConfig, rt.Config().contentDir);
    o.analytics = std::make_unique<wh::LocalAnalytics>(rt.Config().dataDir, settings.analytics);
    o.analytics->SetCommittedListener(&wh::PersistDataFolder);
    wh::Services::Install(o.ads.get(), o.remote.get(), o.analytics.get(),
                          {settings.ads.interstitialUnitId, settings.ads.rewardedUnitId,
                           settings.ads.bannerUnitId, settings.ads.sdkKey});
    AnalyticsManager::SetStore(&o.analyticsStore);
    AnalyticsManager::commonParameters = [] {
        std::vector<LogParameter> out;
        for (auto& [name, value] : PlayerRecord::GetLogData()) out.emplace_back(name, value);
        return out;
    };
    rt.AddBeforeFirstSceneHook(&AdManager::OnBeforeSceneLoadRuntimeMethod);
    DummyAdManager::showBlack = &OverlapCanvas::ShowBlack;
    DummyAdManager::hideAll = &OverlapCanvas::HideAll;
    rt.AddQuitHook([] {
        AdManager::instance.reset();
        if (Outside().ads) Outside().ads->SetScreen(nullptr);  // its objects go with the runtime
        wh::Services::Clear();
    });
    RegisterAdsDriverSection(o.ads.get());
    RegisterAnalyticsDriverSection();
}

void Flush() {
    if (Outside().analytics) Outside().analytics->Flush();
}

void Shutdown() {
    auto& o = Outside();
    if (o.ads) o.ads->SetScreen(nullptr);
    wh::Services::Clear();
    o.adScreen.reset();
    o.ads.reset();
    o.remote.reset();
    o.analytics.reset();
}

}  // namespace wordhook::ServiceSetup
