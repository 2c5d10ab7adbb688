/*
 * Hand-built SDL events go into SdlInput::HandleEvent, which queues touches and turns on the
 * static Input; ProcessFrame then turns them into the touches and notices the tests check. The
 * fixture's window is 540×960 against a reference screen of 1080×1920, so one window pixel counts
 * as two reference pixels in most of the expected numbers. Turns are positive counter-clockwise,
 * whether they come from two fingers, the wheel, a right-drag or a key. The last test sends its
 * events through SDL's real queue instead of calling the handler directly.
 */
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace wh {
namespace {

constexpr double DT = 1.0 / 60.0;

// The event starts zeroed, so fields not set here read as 0. A which of 0 stands for a real mouse;
// SDL_TOUCH_MOUSEID marks an event SDL derived from a touch.
SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
    return e;
}

// Fills both the whole and the precise amount, as SDL does; int() cuts a fraction toward zero.
// With the flipped direction the sign of y is reversed.
SDL_Event Wheel(float y, Uint32 which = 0, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = int(y);
    e.wheel.preciseY = y;
    e.wheel.which = which;
    e.wheel.direction = direction;
    return e;
}

// x and y are fractions of the window, 0 to 1, unlike the pixel positions of mouse events. The
// default touch device differs from SDL_MOUSE_TOUCHID, so the finger counts as real.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y, SDL_TouchID touch = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For a size change, a and b carry the new width and height.
SDL_Event WindowEvent(Uint8 what, int a = 0, int b = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = a;
    e.window.data2 = b;
    return e;
}

// Each test gets its own SdlInput, so a button or key left down in one cannot leak into the next.
// Input is reset first, so that Attach starts from a clean state.
class SdlInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Input::Reset();
        Input::SetLogNotices(false);
        Input::AddGestureListener([this](const Gesture& g) { notices.push_back(g); });
        sdl.Attach();
        sdl.SetWindowSize(540, 960);  // exactly half the reference screen
    }
    void TearDown() override { Input::Reset(); }

    int Count(GestureNotice n) const {
        int c = 0;
        for (auto& g : notices) c += g.notice == n;
        return c;
    }
    // One entry per Transformed notice in the order heard, so the length shows how many frames
    // turned and the values show by how much.
    std::vector<float> Turns() const {
        std::vector<float> v;
        for (auto& g : notices)
            if (g.notice == GestureNotice::Transformed) v.push_back(g.deltaRotation);
        return v;
    }
    // The sum does not depend on how a turn was split over frames.
    float TotalTurn() const {
        float s = 0;
        for (float t : Turns()) s += t;
        return s;
    }

    SdlInput sdl;
    std::vector<Gesture> notices;
};

TEST_F(SdlInputTest, LeftMouseIsOneFingerInReferencePixels) {
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 850));
    sdl.HandleEvent(MouseMotion(280, 860));
    Input::ProcessFrame(DT);
    ASSERT_EQ(Input::TouchCount(), 1);
    // Twice the last window position: 280 and 860 become 560 and 1720.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(560, 1720));
    sdl.HandleEvent(MouseMotion(290, 870));
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 290, 870));
    sdl.HandleEvent(MouseMotion(300, 880));  // hovering is no finger
    Input::ProcessFrame(DT);
    EXPECT_EQ(Count(GestureNotice::Pressed), 1);
    EXPECT_EQ(Count(GestureNotice::Released), 1);
    // The release point (290, 870) doubled. The later hover would have given (600, 1760).
    EXPECT_EQ(Input::PointerPosition(), Vec2(580, 1740));
}

TEST_F(SdlInputTest, AWideWindowMapsIntoTheReferenceScreenBetweenBars) {
    // The height still sets the scale at 960 / 1920 = 0.5, so the screen is 540 wide and each bar
    // is (1920 - 540) / 2 = 690.
    sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 960));  // bars left and right
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 960, 480));
    // The left edge of the screen lies just right of the bar, so window x 690 becomes 0. The press
    // at (960, 480) was at (540, 960), which gives the delta below even though press and move
    // share a frame.
    sdl.HandleEvent(MouseMotion(690, 0));
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(0, 0));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(-540, -960));
}

TEST_F(SdlInputTest, EventsSdlMadeUpAreIgnored) {
    // Mouse events made from a touch, and touches made from the mouse: one finger, seen once.
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100, SDL_TOUCH_MOUSEID));
    sdl.HandleEvent(MouseMotion(120, 100, SDL_TOUCH_MOUSEID));
    sdl.HandleEvent(Wheel(1, SDL_TOUCH_MOUSEID));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    Input::ProcessFrame(DT);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(notices.empty());
    // The real finger behind them is seen.
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f));
    Input::ProcessFrame(DT);
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(540, 960));
    EXPECT_EQ(Count(GestureNotice::Pressed), 1);
}

TEST_F(SdlInputTest, TwoRealFingersTurningThirtyDegreesCounterClockwiseReportPlusThirty) {
    // Normalised window positions; the window is 540×960 so x and y scale differently.
    auto at = [](float deg) {
        float r = deg * DEG2RAD;
        Vec2 ref{540 + 300 * std::cos(r), 960 - 300 * std::sin(r)};
        return Vec2{ref.x / 1080, ref.y / 1920};
    };
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 11, 0.5f, 0.5f));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 12, at(0).x, at(0).y));
    Input::ProcessFrame(DT);
    // Three steps of 10 degrees with a frame after each, so three notices are due.
    for (int i = 1; i <= 3; ++i) {
        sdl.HandleEvent(Finger(SDL_FINGERMOTION, 12, at(10.0f * i).x, at(10.0f * i).y));
        Input::ProcessFrame(DT);
    }
    // The finger lifts where it last was, so no fourth turn appears. Both fingers go up in one
    // frame, and that frame must still yield both the completion and the release.
    sdl.HandleEvent(Finger(SDL_FINGERUP, 12, at(30).x, at(30).y));
    sdl.HandleEvent(Finger(SDL_FINGERUP, 11, 0.5f, 0.5f));
    Input::ProcessFrame(DT);
    // The angle passes through float fractions and back, so the total is compared with a
    // tolerance.
    EXPECT_NEAR(TotalTurn(), 30, 1e-2);
    EXPECT_EQ(Turns().size(), 3u);
    EXPECT_EQ(Count(GestureNotice::TransformCompleted), 1);
    EXPECT_EQ(Count(GestureNotice::Released), 1);
}

TEST_F(SdlInputTest, TwoWheelStepsInOneFrameGiveOneNoticeWithTheirSum) {
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 270, 480));
    sdl.HandleEvent(Wheel(1));
    sdl.HandleEvent(Wheel(1));
    Input::ProcessFrame(DT);
    EXPECT_EQ(Turns(), (std::vector<float>{2 * SdlInput::WHEEL_STEP_DEGREES}));
    // A y of -1 with the flipped direction counts as +1, so the turn keeps its positive sign.
    sdl.HandleEvent(Wheel(-1, 0, SDL_MOUSEWHEEL_FLIPPED));  // flipped: still away from the user
    Input::ProcessFrame(DT);
    EXPECT_EQ(Turns().back(), SdlInput::WHEEL_STEP_DEGREES);
    // After a pause the wheel's turn completes.
    for (int i = 0; i < 30; ++i) Input::ProcessFrame(DT);
    EXPECT_EQ(Count(GestureNotice::TransformStarted), 1);
    EXPECT_EQ(Count(GestureNotice::TransformCompleted), 1);
}

TEST_F(SdlInputTest, RightDragSidewaysTurnsClockwiseToTheRight) {
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 400));
    sdl.HandleEvent(MouseMotion(150, 420));  // 50 window px = 100 reference px to the right
    Input::ProcessFrame(DT);
    // From x 150 back to 125 is 25 window pixels, or 50 reference pixels to the left, so the turn
    // is positive. The climb from 420 to 300 must not count, since only the sideways part turns.
    sdl.HandleEvent(MouseMotion(125, 300));
    // The button goes up in the same frame as the last move, and that move still has to be
    // reported.
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 125, 300));
    Input::ProcessFrame(DT);
    Input::ProcessFrame(DT);
    EXPECT_EQ(Turns(), (std::vector<float>{-100 * SdlInput::DRAG_DEGREES_PER_PIXEL,
                                           50 * SdlInput::DRAG_DEGREES_PER_PIXEL}));
    EXPECT_EQ(Count(GestureNotice::TransformCompleted), 1);  // the frame after the last move
    EXPECT_EQ(Input::TouchCount(), 0);                       // the right button is no finger
}

TEST_F(SdlInputTest, QAndETurnEveryFrameWhileHeld) {
    float step = SdlInput::KEY_DEGREES_PER_SECOND * float(DT);
    sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_q));
    Input::ProcessFrame(DT);
    sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_q, 1));  // key repeat changes nothing
    Input::ProcessFrame(DT);
    sdl.HandleEvent(Key(SDL_KEYUP, SDLK_q));
    // Q is released and E tapped between two frames, so this frame must give one step the other
    // way and nothing more for Q.
    sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_e));
    sdl.HandleEvent(Key(SDL_KEYUP, SDLK_e));  // shorter than a frame: still one step
    Input::ProcessFrame(DT);
    Input::ProcessFrame(DT);
    ASSERT_EQ(Turns().size(), 3u);
    EXPECT_FLOAT_EQ(Turns()[0], step);
    EXPECT_FLOAT_EQ(Turns()[1], step);
    EXPECT_FLOAT_EQ(Turns()[2], -step);
    // Changing from Q to E keeps the same transform going; it completes once, in the fourth frame,
    // when no key is held.
    EXPECT_EQ(Count(GestureNotice::TransformStarted), 1);
    EXPECT_EQ(Count(GestureNotice::TransformCompleted), 1);
}

TEST_F(SdlInputTest, FocusLossDropsHeldButtonsKeysAndFingers) {
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 100));
    sdl.HandleEvent(Finger(SDL_FINGERDOWN, 3, 0.2f, 0.2f));
    sdl.HandleEvent(Key(SDL_KEYDOWN, SDLK_e));
    Input::ProcessFrame(DT);
    // The mouse button, the finger and the key are all down at this point, and one event has to
    // let go of all three.
    sdl.HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Input::ProcessFrame(DT);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(Input::TransformActive());
    // The count after the cancellation. The late releases below must leave it unchanged, which
    // shows that SdlInput forgot what was held.
    size_t seen = notices.size();
    // The button and the finger come up later, after focus returned: nothing more happens.
    sdl.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 100));
    sdl.HandleEvent(Finger(SDL_FINGERUP, 3, 0.2f, 0.2f));
    sdl.HandleEvent(Key(SDL_KEYUP, SDLK_e));
    Input::ProcessFrame(DT);
    Input::ProcessFrame(DT);
    EXPECT_EQ(notices.size(), seen);
    // The mouse and the finger were two touches of one press, so their loss makes a single
    // release.
    EXPECT_EQ(Count(GestureNotice::Released), 1);
}

// Works without the fixture because it needs SDL's event subsystem, so it resets Input and
// attaches its own SdlInput.
TEST(SdlInputQueue, EventsThroughSdlsOwnQueue) {
    // The same events as a real device would deliver, through SDL's event queue.
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    Input::Reset();
    Input::SetLogNotices(false);
    std::vector<std::string> names;
    Input::AddGestureListener(
        [&](const Gesture& g) { names.push_back(GestureNoticeName(g.notice)); });
    SdlInput sdl;
    sdl.Attach();
    sdl.SetWindowSize(1080, 1920);
    // Placed ahead of the real finger: if this derived press were accepted, the finger would no
    // longer be the first touch and the position checked below would be wrong.
    SDL_Event made = MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, SDL_TOUCH_MOUSEID);
    SDL_Event down = Finger(SDL_FINGERDOWN, 1, 0.25f, 0.75f);
    SDL_Event up = Finger(SDL_FINGERUP, 1, 0.25f, 0.75f);
    for (SDL_Event* e : {&made, &down, &up}) ASSERT_EQ(SDL_PushEvent(e), 1) << SDL_GetError();
    SDL_Event e;
    int handled = 0;
    while (SDL_PollEvent(&e)) {
        sdl.HandleEvent(e);
        ++handled;
    }
    Input::ProcessFrame(DT);
    // SDL may put events of its own into the queue, so three is a lower bound.
    EXPECT_GE(handled, 3);
    EXPECT_EQ(names, (std::vector<std::string>{"pressed", "released"}));
    // The window has the reference size, so the fractions scale directly: 0.25 × 1080 and 0.75 ×
    // 1920. The finger is already up, but its touch can still be read in the frame it ends in.
    EXPECT_EQ(Input::GetTouch(0).position, Vec2(270, 1440));
    // The listener refers to the local names, so Input is reset before that vector goes out of
    // scope.
    Input::Reset();
    SDL_Quit();
}

}  // namespace
}  // namespace wh
