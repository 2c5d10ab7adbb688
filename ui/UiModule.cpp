#include "ui/UiModule.h"

#include "engine/tween/TweenEngine.h"
#include "ui/OverlapCanvas.h"

namespace wordhook::UiModule {

void RegisterContent() {}

int Register(wh::Runtime& rt) {
    // The game's tween budget; going past it only grows the pools.
    wh::TweenEngine::Get().SetUp(400, 400);
    OverlapCanvas::Register(rt);
    return 0;
}

}  // namespace wordhook::UiModule
