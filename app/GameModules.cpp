#include "app/GameModules.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "ads/AdManager.h"
#include "ads/AdsDriver.h"
#include "analytics/AnalyticsDriver.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/KeyValueStore.h"
#include "app/Scenes.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/platform/Window.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Services.h"

namespace wordhook {
namespace GameModules {
namespace {

// The outside services live for the whole process: they are destroyed after the runtime,
// which has joined every worker by then.
struct OutsideServices {
    std::unique_ptr<wh::LocalAdNetwork> ads;
    std::unique_ptr<wh::LocalRemoteConfig> remote;
    std::unique_ptr<wh::LocalAnalytics> analytics;
    // Until the preference store joins, the analytics keys live for the run only.
    MemoryKeyValueStore analyticsStore;
};
OutsideServices& Outside() {
    static OutsideServices s;
    return s;
}

int RegisterServices(wh::Runtime& rt) {
    std::vector<std::string> errors;
    auto path = (std::filesystem::path(rt.Config().contentDir) / "settings.json").string();
    wh::ServiceSettings settings = wh::LoadServiceSettings(path, errors);
    if (!errors.empty()) {
        for (auto& e : errors) std::fprintf(stderr, "wordhook: %s\n", e.c_str());
        return 1;
    }
    auto& o = Outside();
    // Headless runs have nobody to close an ad: it closes when its time is up.
    o.ads = std::make_unique<wh::LocalAdNetwork>(settings.ads, rt.Headless());
    o.remote = std::make_unique<wh::LocalRemoteConfig>(settings.remoteConfig, rt.Config().contentDir);
    o.analytics = std::make_unique<wh::LocalAnalytics>(rt.Config().dataDir, settings.analytics);
    wh::Services::Install(o.ads.get(), o.remote.get(), o.analytics.get(),
                          {settings.ads.interstitialUnitId, settings.ads.rewardedUnitId,
                           settings.ads.bannerUnitId, settings.ads.sdkKey});
    AnalyticsManager::SetStore(&o.analyticsStore);
    rt.AddBeforeFirstSceneHook(&AdManager::OnBeforeSceneLoadRuntimeMethod);
    rt.AddQuitHook([] {
        AdManager::instance.reset();
        wh::Services::Clear();
    });
    RegisterAdsDriverSection(o.ads.get());
    RegisterAnalyticsDriverSection();
    return 0;
}

int AnalyticsSubcommand(const Options& o, const wh::RuntimeConfig& cfg) {
    if (o.subcommand.size() != 2 || o.subcommand[1] != "export") {
        std::fprintf(stderr, "wordhook: usage: wordhook analytics export\n");
        return 1;
    }
    std::string error;
    if (!wh::LocalAnalytics::Export(cfg.dataDir, std::cout, error)) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    std::cout.flush();
    return 0;
}

}  // namespace

int Register(wh::Runtime& rt, const Options& /*o*/) {
    if (int rc = RegisterServices(rt); rc != 0) return rc;
    RegisterScenes(rt);
    return 0;
}

int RunSubcommand(const Options& o, const wh::RuntimeConfig& cfg) {
    if (o.subcommand[0] == "analytics") return AnalyticsSubcommand(o, cfg);
    std::fprintf(stderr, "wordhook: unknown subcommand \"%s\" (see --help)\n", o.subcommand[0].c_str());
    return 1;
}

int Screenshot(wh::Runtime& rt, const Options& o) {
    wh::Driver::StepFrames(o.frames);
    (void)rt;
    std::fprintf(stderr, "wordhook: screenshots need the renderer, which this build lacks\n");
    return 1;
}

void AttachWindow(wh::Window& /*window*/) {}

bool DrawWindowFrame(wh::Window& /*window*/) { return false; }

}  // namespace GameModules
}  // namespace wordhook
