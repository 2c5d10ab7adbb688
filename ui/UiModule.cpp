#include "ui/UiModule.h"

#include "engine/tween/TweenEngine.h"
#include "engine/ui/Button.h"
#include "sound/GameSounds.h"
#include "ui/FolderMenuDriver.h"
#include "ui/OverlapCanvas.h"

namespace wordhook::UiModule {

void RegisterContent() {}

int Register(wh::Runtime& rt) {
    // The game's tween budget; going past it only grows the pools.
    wh::TweenEngine::Get().SetUp(400, 400);
    OverlapCanvas::Register(rt);
    FolderMenuDriver::Register();
    wh::Button::clickHook = [](const wh::Button&) { GameSounds::Play(SoundCue::Button); };
    return 0;
}

}  // namespace wordhook::UiModule
