// The desktop controls end to end inside the process: a real SDL window on the offscreen
// video driver, synthetic events pushed onto SDL's queue, the window's Poll handing them to
// the listeners the game attaches, and the runtime's input phase producing the notices.
#include "app/GameModules.h"
#include "app/GameWindow.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/platform/Window.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

void Push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event WheelUp() {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = 1;
    e.wheel.preciseY = 1;
    return e;
}

SDL_Event KeyQ(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = SDLK_q;
    return e;
}

TEST(WindowInput, MouseWheelAndQProduceNoticesThroughTheGamesWindowWiring) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    wh::RuntimeConfig cfg;
    cfg.headless = false;
    cfg.contentDir = WORDHOOK_SOURCE_DIR "/content";
    const char* data = std::getenv("XDG_DATA_HOME");  // a fresh folder per test
    ASSERT_TRUE(data);
    cfg.dataDir = data;
    wh::Runtime rt(cfg);
    ASSERT_EQ(wordhook::GameModules::Register(rt, wordhook::Options{}), 0);
    rt.Start();
    std::string error;
    wh::WindowDef def;
    def.hidden = true;
    auto window = wh::Window::Open(def, error);
    ASSERT_TRUE(window) << error;
    window->SetFocusHandler([&rt](bool f) { rt.SetFocus(f); });
    wordhook::GameWindow::Attach(*window);

    wh::LogCapture log;
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 850));  // 540×960 window: half scale
    Push(WheelUp());
    Push(WheelUp());
    ASSERT_TRUE(window->Poll());
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("gesture: pressed at (540, 1700)"));
    EXPECT_TRUE(log.Contains("gesture: transform started"));
    EXPECT_TRUE(log.Contains("gesture: transformed by +30.00 deg"));
    EXPECT_EQ(log.Count(wh::LogLevel::Info, "gesture: transformed"), 1);

    log.Clear();
    Push(KeyQ(SDL_KEYDOWN));
    ASSERT_TRUE(window->Poll());
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("gesture: transformed by +3.00 deg"));  // 180°/s for 1/60 s

    Push(KeyQ(SDL_KEYUP));
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 270, 850));
    ASSERT_TRUE(window->Poll());
    for (int i = 0; i < 30; ++i) rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("gesture: released at (540, 1700)"));
    EXPECT_TRUE(log.Contains("gesture: transform completed"));
    EXPECT_FALSE(wh::Input::PointerDown());
    rt.Shutdown();
}

}  // namespace
