#include "engine/platform/Browser.h"

#include "engine/core/Log.h"

#include <SDL2/SDL.h>

namespace wh {

bool OpenInBrowser(const std::string& url) {
    // The caller checks the address; this is the last guard before another program sees it.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        Log::Warning("browser: only http(s) addresses are opened");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning("browser: cannot open the page: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace wh
