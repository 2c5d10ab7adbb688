#include "app/GameModules.h"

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
#include "progress/ProgressModule.h"
#include "skins/SkinContent.h"
#include "engine/tween/TweenEngine.h"
#include "engine/ui/UiDriver.h"
#include "engine/ui/UiInput.h"
#include "engine/ui/UiSystem.h"
#include "ui/OverlapCanvas.h"

#include <cstdio>
#include <iostream>

namespace wordhook {
namespace GameModules {
namespace {
// Content types every run and every content check must know.
void RegisterContentTypes() {
    SettingManager::AddContentValidator();
    ProgressModule::RegisterContent();
    RegisterSkinContent();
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
    if (int rc = ProgressModule::Register(rt); rc != 0) return rc;
    RegisterSkinTemplates(rt);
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
