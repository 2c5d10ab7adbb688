#include "engine/platform/DataFolderLock.h"
#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformDetail.h"

#include <SDL2/SDL.h>

#include <emscripten.h>
#include <emscripten/html5.h>
#include <utility>

namespace wh {
namespace {
std::function<bool()>& LoopFrame() {
    static std::function<bool()> frame;
    return frame;
}

std::function<void(bool)>& VisibilityHandler() {
    static std::function<void(bool)> fn;
    return fn;
}

void StepLoop() {
    if (!LoopFrame()()) emscripten_cancel_main_loop();
}
}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
    LoopFrame() = std::move(frame);
    // 0 fps: the browser's animation frames; true: main stops here and its locals live on.
    emscripten_set_main_loop(StepLoop, 0, true);
}

bool Vibrate(int milliseconds) {
    return milliseconds > 0 && emscripten_vibrate(milliseconds) == EMSCRIPTEN_RESULT_SUCCESS;
}

void PersistDataFolder() {
    // storage.js (the page's pre-run script) mounted the folder and does the copying.
    EM_ASM({
        if (Module.wordhookPersist) Module.wordhookPersist();
    });
}

// The page starts the game only once it holds the game's Web Lock (index.html), for the page's
// life: a second tab shows a message and never gets here.
DataFolderLock::DataFolderLock(const std::string&) {
    held_ = true;
}

DataFolderLock::~DataFolderLock() = default;

namespace platform {

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
}

bool DisplayPacesFrames() {
    return true;
}

void WatchPageVisibility(std::function<void(bool)> fn) {
    VisibilityHandler() = std::move(fn);
}

}  // namespace platform
}  // namespace wh

/// Called by storage.js when the page is hidden (visibilitychange, pagehide) or shown. A hidden
/// page gets no animation frames, so this runs at once, outside the frame loop.
extern "C" EMSCRIPTEN_KEEPALIVE void wordhook_page_visible(int visible) {
    if (auto& fn = wh::VisibilityHandler()) fn(visible != 0);
}
