#include "app/GameModules.h"

#include "app/AppDriver.h"
#include "app/LogoScene.h"
#include "app/RenderSetup.h"
#include "app/ServiceSetup.h"
#include "base/BaseModule.h"
#include "base/GameModule.h"
#include "engine/assets/ArtCache.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/DerivedCache.h"
#include "engine/core/Text.h"
#include "engine/driver/ScriptedInput.h"
#include "engine/driver/UiDriver.h"
#include "engine/geometry/GlyphCache.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/FrameLoop.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "play/PlayModule.h"
#include "progress/ProgressModule.h"
#include "skins/SkinsModule.h"
#include "skinselect/SkinSelectModule.h"
#include "sound/GameSounds.h"
#include "sound/SoundModule.h"
#include "stageselect/StageSelectModule.h"
#include "ui/DebugAids.h"
#include "ui/UiModule.h"

#include <iostream>
#include <string>
#include <utility>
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

int OpenPrefs(wh::Runtime& rt) {
    wh::Prefs::OpenForRuntime(rt, rt.Config().dataDir).SetSavedListener(&wh::PersistDataFolder);
    return 0;
}

// The game's sound, and its buzzes on the device's vibration where it has one.
int InstallSound(wh::Runtime& rt) {
    int r = SoundModule::Register(rt);
    GameSounds::SetBuzzer(&wh::Vibrate);
    return r;
}

int InstallPhysics(wh::Runtime&) {
    wh::PhysicsWorld::Install();  // steps in the runtime's fixed steps from now on
    return 0;
}

int AttachInput(wh::Runtime& rt) {
    wh::Input::Attach(rt);
    wh::UiInput::Connect();
    return 0;
}

int InstallTweensAndUi(wh::Runtime& rt) {
    wh::TweenEngine::Get().Install(rt);
    wh::UiSystem::Install(rt);
    return 0;
}

// The engine's driver commands over input and the toolkit, and the app's own; the game's
// layers add theirs as they register.
int RegisterDriver(wh::Runtime&) {
    wh::ScriptedInput::Register();
    wh::UiDriver::Register();
    AppDriver::Register();
    return 0;
}

int InstallServices(wh::Runtime& rt) {
    ServiceSetup::Register(rt);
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
    {"driver", nullptr, RegisterDriver},
    {"ui kit", UiModule::RegisterContent, UiModule::Register},
    {"tweens and UI", nullptr, InstallTweensAndUi},
    {"sound", SoundModule::RegisterContent, InstallSound},
    {"art", RegisterArtContent, nullptr},
};

// Lines of each kind the start-up shows before "and N more".
constexpr size_t MAX_START_UP_PROBLEMS = 100;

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
    // SDL and the GL driver load while the content does (the build's identity is read first:
    // it asks the loader, which the window's thread keeps busy).
    wh::DerivedCache::BuildIdentity();
    RenderSetup::StartOpening(o);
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
    return RenderSetup::Register(rt, o);
}

void RegisterContentTypes() {
    for (const GameModule& m : MODULES)
        if (m.RegisterContent) m.RegisterContent();
}

void Shutdown() {
    RenderSetup::Shutdown();
    ServiceSetup::Shutdown();
    wh::Prefs::Close();  // the last flush, while the log can still report it
}

void SaveEverything() {
    if (wh::Prefs::IsOpen()) wh::Prefs::Store().Save();
    ServiceSetup::Flush();
    wh::PersistDataFolder();
}

}  // namespace GameModules
}  // namespace wordhook
