#include "app/GameWindow.h"

#include "engine/input/SdlInput.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Window.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlBackend.h"
#include "ui/FolderMenu.h"

#include <cstdio>
#include <string>

namespace wordhook::GameWindow {

bool Attach(wh::Window& window) {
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

bool DrawFrame(wh::Window& window) {
    // The frame was drawn in the render phase into the size set here the frame before;
    // a minimised window has no drawable area and skips drawing until it is restored.
    auto& r = wh::RenderSystem::Get();
    int w = 0, h = 0;
    if (!window.Minimized()) window.DrawableSize(w, h);
    bool drew = r.DrewLastFrame();
    r.SetTarget({w, h, false});
    return drew || w == 0 || h == 0;
}

}  // namespace wordhook::GameWindow
