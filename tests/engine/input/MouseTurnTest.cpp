// The desktop turns on a held letter, through the game's window wiring: a real SDL window on
// the offscreen video driver, the left button dragging a letter out of the tray, then the
// wheel, a sideways right-drag and Q/E held turning it by their angles.
#include "app/GameModules.h"
#include "app/GameWindow.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/platform/Window.h"
#include "engine/ui/RectTransform.h"
#include "play/AlphabetObject.h"
#include "play/GameManager.h"
#include "play/PanelManager.h"
#include "play/PanelObject.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using wordhook::GameManager;

SDL_Event Button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Wheel(float notches) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(notches);
    e.wheel.preciseY = notches;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

// The game in a hidden 540×960 window (half the reference size), in stage 1 ("SUN" on a bar),
// with the U taken out of the tray by the left button and held in the field.
class MouseTurn : public ::testing::Test {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        wh::RuntimeConfig cfg;
        cfg.headless = false;
        cfg.contentDir = WORDHOOK_SOURCE_DIR "/content";
        const char* data = std::getenv("XDG_DATA_HOME");  // a fresh folder per test
        ASSERT_TRUE(data);
        cfg.dataDir = data;
        rt = std::make_unique<wh::Runtime>(cfg);
        ASSERT_EQ(wordhook::GameModules::Register(*rt, wordhook::Options{}), 0);
        rt->Start();
        std::string error;
        wh::WindowDef def;
        def.hidden = true;
        window = wh::Window::Open(def, error);
        ASSERT_TRUE(window) << error;
        window->SetFocusHandler([this](bool f) { rt->SetFocus(f); });
        wordhook::GameWindow::Attach(*window);
        Frames(2);
        GameManager::StageID = 1;
        ASSERT_TRUE(rt->LoadScene("GameScene"));
        Frames(3);
        HoldALetter();
    }
    void TearDown() override {
        if (rt) rt->Shutdown();
        window.reset();
        rt.reset();
        GameManager::StageID = -1;
    }
    void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // The pushed events reach the game, then `n` frames of 1/60 s run.
    void Frames(int n) {
        ASSERT_TRUE(window->Poll());
        for (int i = 0; i < n; ++i) rt->Frame(1.0 / 60);
    }
    void HoldALetter() {
        GameManager* gm = GameManager::Instance();
        ASSERT_TRUE(gm && gm->panelManager);
        auto panels = gm->panelManager->VisiblePanels();
        ASSERT_EQ(panels.size(), 3u);
        wh::Vec2 at = wh::RectTransform::Of(panels[1]->GetObject())->ScreenCenter() * 0.5f;
        Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, int(at.x), int(at.y)));
        Frames(1);
        for (int y = int(at.y) - 40; y >= 500; y -= 40) {
            Push(Motion(int(at.x), y));
            Frames(1);
        }
        Frames(2);
        piece = gm->currentObject.Get();
        ASSERT_TRUE(piece) << "the left button holds a letter";
        ASSERT_EQ(piece->Id(), "U");
    }
    // The held letter's angle, degrees counter-clockwise, once its last move has arrived.
    float Angle() {
        Frames(1);
        return piece->body->Rotation();
    }

    std::unique_ptr<wh::Runtime> rt;
    std::unique_ptr<wh::Window> window;
    wordhook::AlphabetObject* piece = nullptr;
};

TEST_F(MouseTurn, EachWheelNotchTurnsTheHeldLetterFifteenDegrees) {
    float before = Angle();
    Push(Wheel(1));
    Push(Wheel(1));
    Frames(1);
    EXPECT_NEAR(Angle() - before, 30, 0.01) << "away from the user: counter-clockwise";
    Push(Wheel(-1));
    Frames(30);  // the wheel's turn ends after its pause
    EXPECT_NEAR(Angle() - before, 15, 0.01);
    EXPECT_TRUE(GameManager::Instance()->currentObject) << "still held";
}

TEST_F(MouseTurn, DraggingSidewaysWithTheRightButtonTurnsByTheDistance) {
    float before = Angle();
    Push(Button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 300, 500));
    Frames(1);
    // 40 window units are 80 reference pixels: 20 degrees, dragging left is counter-clockwise.
    Push(Motion(280, 500));
    Frames(1);
    Push(Motion(260, 500));
    Frames(1);
    EXPECT_NEAR(Angle() - before, wh::SdlInput::DRAG_DEGREES_PER_PIXEL * 80, 0.01);
    Push(Motion(340, 500));
    Frames(1);
    EXPECT_NEAR(Angle() - before, -wh::SdlInput::DRAG_DEGREES_PER_PIXEL * 80, 0.01);
    Push(Button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 340, 500));
    Frames(5);
    EXPECT_NEAR(Angle() - before, -20, 0.01) << "the turn ends with the button";
}

struct KeyCase {
    const char* name;
    SDL_Keycode key;
    int frames;
    float degrees;  // 180 degrees per second, counter-clockwise for Q
};

TEST_F(MouseTurn, HoldingQOrETurnsAtHalfATurnPerSecond) {
    const KeyCase cases[] = {{"Q, half a second", SDLK_q, 30, 90},
                             {"E, a third of a second", SDLK_e, 20, -60},
                             {"Q, one frame", SDLK_q, 1, 3}};
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        float before = Angle();
        Push(Key(SDL_KEYDOWN, c.key));
        Frames(c.frames);
        Push(Key(SDL_KEYUP, c.key));
        Frames(5);
        EXPECT_NEAR(Angle() - before, c.degrees, 0.05);
    }
}

}  // namespace
