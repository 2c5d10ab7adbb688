#include "engine/platform/FrameLoop.h"
#include "engine/platform/PlatformDetail.h"

#include <SDL2/SDL.h>

namespace wh {

void RunFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

void PersistDataFolder() {}  // the stores write durably (synchronous=FULL, fsync)

bool Vibrate(int) {
    return false;  // a desktop has nothing to buzz
}

namespace platform {

void RequestGlContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
}

bool DisplayPacesFrames() {
    return false;  // vsync may be off: Window::Pace keeps the rate
}

void WatchPageVisibility(std::function<void(bool)>) {}  // window events say it

}  // namespace platform
}  // namespace wh
