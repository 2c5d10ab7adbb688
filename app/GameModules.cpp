#include "app/GameModules.h"

#include <cstdio>
#include <iostream>
#include <memory>

#include "ads/AdManager.h"
#include "ads/AdsDriver.h"
#include "ads/DummyAdManager.h"
#include "ads/HouseAdScreen.h"
#include "analytics/AnalyticsDriver.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/PrefsKeyValueStore.h"
#include "app/AppSettings.h"
#include "app/ContentCheck.h"
#include "app/PrefsCommand.h"
#include "app/Scenes.h"
#include "app/SettingManager.h"
#include "engine/core/Log.h"
#include "engine/driver/Driver.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"
#include "ui/OverlapCanvas.h"

namespace wordhook {
namespace GameModules {
namespace {
// Content types every run and every content check must know.
void RegisterContentTypes() {
    SettingManager::AddContentValidator();
    ProgressModule::RegisterContent();
    RegisterSkinContent();
}

// The outside services live for the whole process: they are destroyed after the runtime,
// which has joined every worker by then.
struct OutsideServices {
    std::unique_ptr<wh::LocalAdNetwork> ads;
    std::unique_ptr<wh::LocalRemoteConfig> remote;
    std::unique_ptr<wh::LocalAnalytics> analytics;
    std::unique_ptr<HouseAdScreen> adScreen;
    PrefsKeyValueStore analyticsStore;
};
OutsideServices& Outside() {
    static OutsideServices s;
    return s;
}

// The services' settings from the settings registry's records (already content-checked).
wh::ServiceSettings ReadServiceSettings(const std::string& contentDir) {
    wh::ContentErrors errors;
    auto data = SettingManager::ParseSettings(contentDir, errors);
    auto get = [&data]<class T>(T*) -> std::shared_ptr<const T> {
        for (auto& r : data->dataRecords)
            if (auto t = std::dynamic_pointer_cast<const T>(r)) return t;
        return nullptr;
    };
    wh::ServiceSettings s;
    if (auto a = get((AdNetworkSetting*)nullptr)) {
        s.ads = {a->sdkKey,           a->interstitialUnitId, a->rewardedUnitId,      a->bannerUnitId,
                 a->loadLatencySeconds, a->fillRate,         a->interstitialSeconds, a->rewardedSeconds};
    }
    if (auto r = get((RemoteConfigSetting*)nullptr)) s.remoteConfig = {r->source, r->timeoutSeconds};
    if (auto c = get((AnalyticsSetting*)nullptr)) s.analytics.collector = c->collector;
    return s;
}

void RegisterServices(wh::Runtime& rt) {
    wh::ServiceSettings settings = ReadServiceSettings(rt.Config().contentDir);
    auto& o = Outside();
    // Headless runs have nobody to close an ad: it closes when its time is up.
    o.ads = std::make_unique<wh::LocalAdNetwork>(settings.ads, rt.Headless());
    o.adScreen = std::make_unique<HouseAdScreen>(*o.ads);
    o.ads->SetScreen(o.adScreen.get());
    o.remote = std::make_unique<wh::LocalRemoteConfig>(settings.remoteConfig, rt.Config().contentDir);
    o.analytics = std::make_unique<wh::LocalAnalytics>(rt.Config().dataDir, settings.analytics);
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
        Outside().ads->SetScreen(nullptr);  // its objects go with the runtime
        wh::Services::Clear();
    });
    RegisterAdsDriverSection(o.ads.get());
    RegisterAnalyticsDriverSection();
}

int RunAnalyticsCommand(const std::vector<std::string>& sub, const wh::RuntimeConfig& cfg) {
    if (sub.size() != 2 || sub[1] != "export") {
        std::fprintf(stderr, "usage: wordhook analytics export\n");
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
    RegisterContentTypes();
    // The game refuses to start on content errors, with the content check's own lines.
    wh::ContentErrors errors = CheckContent(rt.Config().contentDir);
    if (!errors.Empty()) {
        for (auto& e : errors.List()) std::fprintf(stderr, "%s\n", e.Text().c_str());
        std::fprintf(stderr, "wordhook: %zu content error(s) in %s; run `wordhook content check`\n",
                     errors.Count(), rt.Config().contentDir.c_str());
        return 1;
    }
    wh::Prefs::OpenForRuntime(rt, rt.Config().dataDir);
    SettingManager::RegisterResource(rt);
    RegisterServices(rt);
    if (int rc = ProgressModule::Register(rt); rc != 0) return rc;
    wh::Input::Attach(rt);
    wh::ScriptedInput::Register();
    wh::UiInput::Connect();
    RegisterScenes(rt);
    // The game's tween budget; going past it only grows the pools.
    wh::TweenEngine::Get().SetUp(400, 400);
    wh::TweenEngine::Get().Install(rt);
    wh::UiSystem::Install(rt);
    wh::UiDriver::Register();
    OverlapCanvas::Register(rt);
    return 0;
}

int RunSubcommand(const Options& o, const wh::RuntimeConfig& cfg) {
    const auto& sub = o.subcommand;
    if (sub[0] == "prefs")
        return RunPrefsCommand({sub.begin() + 1, sub.end()}, cfg.dataDir, std::cout, std::cerr);
    if (sub[0] == "content") {
        if (sub.size() != 2 || sub[1] != "check") {
            std::fprintf(stderr, "usage: wordhook content check\n");
            return 1;
        }
        RegisterContentTypes();
        return RunContentCheck(cfg.contentDir, std::cout, std::cerr);
    }
    if (sub[0] == "analytics") return RunAnalyticsCommand(sub, cfg);
    std::fprintf(stderr, "wordhook: unknown subcommand \"%s\" (see --help)\n", sub[0].c_str());
    return 1;
}

int Screenshot(wh::Runtime& rt, const Options& o) {
    wh::Driver::StepFrames(o.frames);
    (void)rt;
    std::fprintf(stderr, "wordhook: screenshots need the renderer, which this build lacks\n");
    return 1;
}

void AttachWindow(wh::Window& window) {
    // Lives for the run: the window calls it for every event until the game closes.
    static wh::SdlInput sdlInput;
    sdlInput.Attach();
    window.AddEventListener([](const SDL_Event& e) { sdlInput.HandleEvent(e); });
}

bool DrawWindowFrame(wh::Window& /*window*/) {
    return false;
}

}  // namespace GameModules
}  // namespace wordhook
