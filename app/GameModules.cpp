#include "app/GameModules.h"

#include "ads/AdManager.h"
#include "ads/AdsDriver.h"
#include "ads/DummyAdManager.h"
#include "ads/HouseAdScreen.h"
#include "analytics/AnalyticsDriver.h"
#include "analytics/AnalyticsManager.h"
#include "analytics/PrefsKeyValueStore.h"
#include "app/AppDriver.h"
#include "app/LogoScene.h"
#include "app/PrefsCommand.h"
#include "base/AppSettings.h"
#include "base/BaseModule.h"
#include "base/GameModule.h"
#include "base/SettingManager.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/DerivedCache.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/driver/Driver.h"
#include "engine/geometry/GlyphCache.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInput.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Browser.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/Window.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ArtCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/UiRenderer.h"
#include "engine/render/gl/GlBackend.h"
#include "engine/services/LocalAdNetwork.h"
#include "engine/services/LocalAnalytics.h"
#include "engine/services/LocalRemoteConfig.h"
#include "engine/services/Services.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "play/PlayModule.h"
#include "progress/PlayerRecord.h"
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"
#include "skins/SkinsModule.h"
#include "skinselect/SkinSelectModule.h"
#include "sound/SoundModule.h"
#include "stageselect/StageSelectModule.h"
#include "ui/DebugAids.h"
#include "ui/FolderMenu.h"
#include "ui/OverlapCanvas.h"
#include "ui/UiModule.h"

#include <cstdio>
#include <iostream>
#include <memory>
#include <vector>

namespace wordhook {
namespace GameModules {
namespace {
// Every start and every content check knows the same content: each module's types and
// checks, and the art every SVG must pass (its size and a sound nine-slice border, for
// layout in every mode).
void RegisterArtContent() {
    wh::AddContentValidator("art", [](const std::string& dir, wh::ContentErrors& errors) {
        std::vector<std::pair<std::string, std::string>> bad;
        int n = wh::ArtCache::ValidateFolder(dir, bad);
        for (auto& [file, reason] : bad) errors.Add(file, "svg", reason);
        return std::to_string(n) + " SVG files";
    });
}

// The renderer and, for screenshots and --render gl, the hidden offscreen window whose GL
// context it draws with. The window goes after the renderer (its context must outlive it).
struct RenderModule {
    std::unique_ptr<wh::Window> offscreen;
    std::unique_ptr<wh::RenderSystem> renderer;
    ~RenderModule() { renderer.reset(); }
};

RenderModule& Render() {
    static RenderModule m;
    return m;
}

const char* NO_GL_HELP =
    "Without a GL context the game still runs headless with the null renderer:\n"
    "  wordhook --headless --script FILE\n";

// Art: the shipped cache first (installed, or the build's), then the user's cache for SVGs of
// another --content folder. Art no cache holds is rasterised in the background from now on;
// a frame waits only for the pixels it draws, and the game closes once all of it is done
// (failures logged).
void SetUpArt(wh::Runtime& rt, bool pixels) {
    const wh::RuntimeConfig& cfg = rt.Config();
    std::string shipped = cfg.artCacheDir.empty() ? wh::ArtCache::BuildCacheDir() : cfg.artCacheDir;
    wh::ArtCache::Configure({shipped}, cfg.cacheDir);
    wh::Assets::SetContentDir(cfg.contentDir);
    wh::Assets::SetLoadPixels(pixels);
    if (!pixels) return;  // sizes and borders come from the SVGs themselves
    // The first frame's art goes first, with every processor: the rest waits for that frame.
    wh::ArtCache::PauseBackground(true);
    int queued = wh::ArtCache::StartPreparing(cfg.contentDir);
    if (queued > 0) wh::Log::Info("art: rasterising {} SVG files into {}", queued, cfg.cacheDir);
    rt.AddPhaseHook(wh::FramePhase::EndOfFrame,
                    [](double) { wh::ArtCache::PauseBackground(false); });
    rt.AddQuitHook([] { wh::ArtCache::FinishPreparing(); });
}

int RegisterRenderer(wh::Runtime& rt, const Options& o) {
    bool offscreenGl = !o.screenshot.empty() || o.render == "gl";
    bool window = !rt.Headless();
    auto& m = Render();
    m.renderer = std::make_unique<wh::RenderSystem>();
    SetUpArt(rt, offscreenGl || window);
    if (offscreenGl) {
        int w = o.width ? o.width : 540, h = o.height ? o.height : 960;
        std::string error;
        m.offscreen = wh::Window::OpenOffscreen(w, h, error);
        if (!m.offscreen) {
            std::fprintf(stderr, "wordhook: no GL context for rendering (%s)\n%s", error.c_str(),
                         NO_GL_HELP);
            return 1;
        }
        auto backend = wh::gl::CreateBackend(error);
        if (!backend) {
            std::fprintf(stderr, "wordhook: the renderer cannot start: %s\n", error.c_str());
            return 1;
        }
        m.renderer->SetBackend(std::move(backend));
        m.renderer->SetTarget({w, h, true});
        m.renderer->SetDrawEveryFrame(o.render == "gl");
    }
    wh::Driver::AddCommand("screenshot", [](const nlohmann::json& cmd) {
        std::string path = wh::Driver::String(cmd, "path");
        auto& r = wh::RenderSystem::Get();
        if (!r.DrawsPixels()) throw wh::DriverError("screenshot needs --render gl");
        if (!r.DrewLastFrame()) {  // nothing drawn yet (no frame stepped): draw the current state
            r.CaptureNextFrame();
            r.RenderPhase();
        }
        std::string error;
        if (!r.SavePng(path, error)) throw wh::DriverError(error);
    });
    // What the renderer has done: headless runs without --render gl build no frame at all.
    wh::Driver::AddStateSection("render", [] {
        auto& r = wh::RenderSystem::Get();
        return nlohmann::json{{"backend", r.Backend().Name()},
                              {"builtFrames", r.BuiltFrames()},
                              {"drawnFrames", r.Stats().frames},
                              {"warmUps", r.Stats().warmUps}};
    });
    wh::InstallUiDrawing(*m.renderer);  // the toolkit's elements, in every drawn frame
    // Last of every render-phase hook, so layout has run when the frame is built.
    m.renderer->Install(rt);
    return 0;
}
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

void RegisterServices(wh::Runtime& rt) {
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
int OpenPrefs(wh::Runtime& rt) {
    wh::Prefs::OpenForRuntime(rt, rt.Config().dataDir).SetSavedListener(&wh::PersistDataFolder);
    return 0;
}

int InstallPhysics(wh::Runtime&) {
    wh::PhysicsWorld::Install();  // steps in the runtime's fixed steps from now on
    return 0;
}

int AttachInput(wh::Runtime& rt) {
    wh::Input::Attach(rt);
    wh::ScriptedInput::Register();
    wh::UiInput::Connect();
    return 0;
}

int InstallTweensAndUi(wh::Runtime& rt) {
    wh::TweenEngine::Get().Install(rt);
    wh::UiSystem::Install(rt);
    wh::UiDriver::Register();
    return 0;
}

int RegisterAppDriver(wh::Runtime&) {
    AppDriver::Register();
    return 0;
}

int InstallServices(wh::Runtime& rt) {
    RegisterServices(rt);
    return 0;
}

// The modules in the order they join. What the order guards:
// - the store opens first: the services, the record and the skins read it;
// - settings before the services, which read their sections from the settings registry;
// - progress before play, whose letter templates cover every theme of the stage catalogue;
// - physics is installed before anything can create a body;
// - the scenes register before the tween and UI systems install their frame hooks, and the
//   renderer (not listed) joins after every module, so its render-phase hook runs last.
constexpr GameModule MODULES[] = {
    {"prefs", nullptr, OpenPrefs},
    {"settings", BaseModule::RegisterContent, BaseModule::Register},
    {"services", nullptr, InstallServices},
    {"progress", ProgressModule::RegisterContent, ProgressModule::Register},
    {"skins", SkinsModule::RegisterContent, SkinsModule::Register},
    {"physics", nullptr, InstallPhysics},
    {"play", PlayModule::RegisterContent, PlayModule::Register},
    {"input", nullptr, AttachInput},
    {"stage select", StageSelectModule::RegisterContent, StageSelectModule::Register},
    {"skin select", SkinSelectModule::RegisterContent, SkinSelectModule::Register},
    {"logo", nullptr, RegisterLogoScene},
    {"driver", nullptr, RegisterAppDriver},
    {"ui kit", UiModule::RegisterContent, UiModule::Register},
    {"tweens and UI", nullptr, InstallTweensAndUi},
    {"sound", SoundModule::RegisterContent, SoundModule::Register},
    {"art", RegisterArtContent, nullptr},
};

// Lines of each kind the start-up shows before "and N more".
constexpr size_t MAX_START_UP_PROBLEMS = 100;

void RegisterContentTypes() {
    for (const GameModule& m : MODULES)
        if (m.RegisterContent) m.RegisterContent();
}

// What the content check reads besides the content: the letter font (which letters a theme
// may use) and the device language (how a theme is upper-cased).
wh::Hash128 ContentCheckInputs() {
    wh::Hasher h;
    wh::Hash128 font = wh::FontFileHash(wh::GlyphBuilder::DefaultFontPath());
    h.AddNumber(font.lo);
    h.AddNumber(font.hi);
    h.Add(wh::DeviceLanguage());
    return h.Finish();
}
}  // namespace

int Register(wh::Runtime& rt, const Options& o) {
    RegisterContentTypes();
    DebugAids::SetEnabled(o.debug);
    wh::DerivedCache::SetBuildVersion("wordhook " WORDHOOK_VERSION);
    // The game refuses to start on content errors, with the content check's own lines (the
    // first hundred: the check lists them all); warnings are shown and the game starts. A
    // verdict of this very content and build is remembered in the user's cache.
    wh::ContentErrors errors =
        wh::CheckContentCached(rt.Config().contentDir, rt.Config().cacheDir, ContentCheckInputs());
    wh::WriteContentProblems(errors, std::cerr, MAX_START_UP_PROBLEMS);
    if (!errors.Empty()) {
        std::cerr << "wordhook: " << errors.Count() << " content error(s) in "
                  << rt.Config().contentDir << "; run `wordhook content check`" << std::endl;
        return 1;
    }
    for (const GameModule& m : MODULES)
        if (m.Register)
            if (int rc = m.Register(rt); rc != 0) return rc;
    // The renderer goes after every module: its render-phase hook must be the frame's last.
    return RegisterRenderer(rt, o);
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
        return wh::RunContentCheck(cfg.contentDir, std::cout, std::cerr);
    }
    if (sub[0] == "analytics") return RunAnalyticsCommand(sub, cfg);
    std::fprintf(stderr, "wordhook: unknown subcommand \"%s\" (see --help)\n", sub[0].c_str());
    return 1;
}

void Shutdown() {
    auto& o = Outside();
    if (o.ads) o.ads->SetScreen(nullptr);
    wh::Services::Clear();
    o.adScreen.reset();
    o.ads.reset();
    o.remote.reset();
    o.analytics.reset();
    wh::Prefs::Close();  // the last flush, while the log can still report it
}

int Screenshot(wh::Runtime& /*rt*/, const Options& o) {
    auto& r = wh::RenderSystem::Get();
    // Only the last frame is drawn: the simulation of the others is the same either way.
    wh::Driver::StepFrames(o.frames - 1);
    r.CaptureNextFrame();
    wh::Driver::StepFrames(1);
    if (!r.DrewLastFrame()) {
        std::fprintf(stderr, "wordhook: the game closed before the frame to capture\n");
        return 1;
    }
    std::string error;
    if (!r.SavePng(o.screenshot, error)) {
        std::fprintf(stderr, "wordhook: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

bool AttachWindow(wh::Window& window) {
    // Lives for the run: the window calls it for every event until the game closes.
    static wh::SdlInput sdlInput;
    sdlInput.Attach();
    // Only a window has a player to read a page: other runs log the address.
    FolderMenu::SetUrlOpener(wh::OpenInBrowser);
    window.AddEventListener([](const SDL_Event& e) { sdlInput.HandleEvent(e); });
    // The window's context is current on this thread; GL objects must go before it does.
    window.AddCloseListener([] {
        if (wh::RenderSystem::Exists()) wh::RenderSystem::Get().SetBackend(nullptr);
    });
    std::string error;
    auto backend = wh::gl::CreateBackend(error);
    if (!backend) {
        std::fprintf(stderr, "wordhook: the renderer cannot start: %s\n", error.c_str());
        return false;
    }
    auto& r = wh::RenderSystem::Get();
    r.SetBackend(std::move(backend));
    r.SetDrawEveryFrame(true);
    int w = 0, h = 0;
    window.DrawableSize(w, h);
    r.SetTarget({w, h, false});
    r.WarmUp();  // the first scene loaded before the window's renderer existed
    return true;
}

void SaveEverything() {
    if (wh::Prefs::IsOpen()) wh::Prefs::Store().Save();
    if (Outside().analytics) Outside().analytics->Flush();
    wh::PersistDataFolder();
}

bool DrawWindowFrame(wh::Window& window) {
    // The frame was drawn in the render phase into the size set here the frame before;
    // a minimised window has no drawable area and skips drawing until it is restored.
    auto& r = wh::RenderSystem::Get();
    int w = 0, h = 0;
    if (!window.Minimized()) window.DrawableSize(w, h);
    bool drew = r.DrewLastFrame();
    r.SetTarget({w, h, false});
    return drew || w == 0 || h == 0;
}

}  // namespace GameModules
}  // namespace wordhook
