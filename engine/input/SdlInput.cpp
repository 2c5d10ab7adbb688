/*
 * Translates SDL events into queued touches and one virtual turn. HandleEvent hands each event to
 * Finger, Mouse or Key, which queue their input at once, while Tick runs at the start of the input
 * phase, adds the turning of held keys and decides when the turn ends. The right button, the wheel
 * and Q/E share that single turn, and actedSinceTick_ carries what happened between two Ticks.
 * Positions depend on the last known window size, which events refresh as they come in.
 */
#include "engine/input/SdlInput.h"

#include "engine/input/Input.h"

#include <SDL2/SDL.h>

namespace wh {

// The frame source captures `this`, so it must not outlive the object. An id of 0 means that
// nothing was registered.
SdlInput::~SdlInput() {
    if (frameSource_) Input::RemoveFrameSource(frameSource_);
}

void SdlInput::Attach() {
    if (frameSource_) Input::RemoveFrameSource(frameSource_);  // Input may have been reset
    frameSource_ = Input::AddFrameSource([this](double dt) { Tick(dt); });
}

void SdlInput::SetWindowSize(float width, float height) {
    // A size of zero or less is ignored and the last usable one kept, so the letterbox is not
    // computed for an empty window.
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
    }
}

// Looking up the window also stores its size for later events. With id 0 or a window that is gone,
// the stored size is used.
Vec2 SdlInput::ToReference(uint32_t windowId, float x, float y) {
    if (SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SetWindowSize(float(ww), float(wh));
    }
    return ScreenMapping::ForWindow(width_, height_).WindowToReference({x, y});
}

// Zero degrees opens the turn without rotating it, which is how a button or key press announces
// itself.
void SdlInput::TurnBy(float degrees) {
    actedSinceTick_ = true;
    if (!Input::TurnQueued()) Input::QueueTurnBegin();
    if (degrees != 0) Input::QueueTurn(degrees);
}

void SdlInput::Tick(double dt) {
    if (qHeld_ || eHeld_ || qTapped_ || eTapped_) {
        // A press shorter than a frame still turns by one frame's step.
        float dir = float(qHeld_ || qTapped_) - float(eHeld_ || eTapped_);
        // At 60 frames per second Q adds 180 / 60 = 3 degrees per frame. Q and E together give 0,
        // yet the call still keeps the turn open.
        TurnBy(dir * KEY_DEGREES_PER_SECOND * float(dt));
        qTapped_ = eTapped_ = false;
    }
    if (wheelActive_) {
        wheelIdle_ += dt;
        if (wheelIdle_ >= WHEEL_IDLE_SECONDS) wheelActive_ = false;
    }
    bool sources = rightHeld_ || wheelActive_ || qHeld_ || eHeld_;
    // Anything that acted since the last Tick postpones the end by one frame. A key tapped between
    // Ticks turns in this one, and the turn ends in the next if nothing else acts.
    if (!sources && !actedSinceTick_) Input::QueueTurnEnd();
    actedSinceTick_ = false;
}

// The releases may go to another window once focus is lost, so held state cannot wait for them.
// With its key gone, a finger still on the glass is ignored until it touches down again.
void SdlInput::Forget() {
    rightHeld_ = qHeld_ = eHeld_ = qTapped_ = eTapped_ = wheelActive_ = false;
    fingerKeys_.clear();
    Input::CancelAll();
}

void SdlInput::Finger(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // made up from the mouse, which we read directly
    // Both ids form the lookup, so equal finger ids on two touch devices remain two fingers.
    std::pair<int64_t, int64_t> id{int64_t(f.touchId), int64_t(f.fingerId)};
    // SDL gives finger positions as fractions of the window: x = 0.5 in a window 540 wide is 270.
    // The product is taken again below once the window's current size is known.
    Vec2 window{f.x * width_, f.y * height_};
    if (SDL_Window* w = f.windowID ? SDL_GetWindowFromID(f.windowID) : nullptr) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        SetWindowSize(float(ww), float(wh));
        window = {f.x * width_, f.y * height_};
    }
    Vec2 pos = ScreenMapping::ForWindow(width_, height_).WindowToReference(window);
    auto it = fingerKeys_.find(id);
    if (e.type == SDL_FINGERDOWN) {
        if (it != fingerKeys_.end()) return;
        int64_t key = nextFingerKey_++;
        // The key is remembered only if the touch was accepted; otherwise the finger's later
        // motion and release find no entry and are dropped.
        if (Input::QueueTouch(InputSource::Touchscreen, key, TouchPhase::Began, pos))
            fingerKeys_[id] = key;
        return;
    }
    if (it == fingerKeys_.end()) return;
    if (e.type == SDL_FINGERMOTION) {
        Input::QueueTouch(InputSource::Touchscreen, it->second, TouchPhase::Moved, pos);
    } else {
        Input::QueueTouch(InputSource::Touchscreen, it->second, TouchPhase::Ended, pos);
        fingerKeys_.erase(it);
    }
}

void SdlInput::Mouse(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = e.button;
            if (b.which == SDL_TOUCH_MOUSEID) return;  // made up from a touch we already saw
            Vec2 pos = ToReference(b.windowID, float(b.x), float(b.y));
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (b.button == SDL_BUTTON_LEFT) {
                // Asking Input rather than keeping a flag here means that a release after a
                // cancelled press queues nothing.
                if (down && !Input::IsDown(InputSource::Mouse, 0))
                    Input::QueueTouch(InputSource::Mouse, 0, TouchPhase::Began, pos);
                else if (!down && Input::IsDown(InputSource::Mouse, 0))
                    Input::QueueTouch(InputSource::Mouse, 0, TouchPhase::Ended, pos);
            } else if (b.button == SDL_BUTTON_RIGHT) {
                rightHeld_ = down;
                // The drag is measured from the press, so the first motion does not jump.
                rightX_ = float(b.x);
                if (down) TurnBy(0);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = e.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return;
            Vec2 pos = ToReference(m.windowID, float(m.x), float(m.y));
            if (Input::IsDown(InputSource::Mouse, 0))
                Input::QueueTouch(InputSource::Mouse, 0, TouchPhase::Moved, pos);
            if (rightHeld_) {
                // Dividing by the scale makes the turn independent of window size. At scale 0.5,
                // 20 window units are 40 reference pixels, which gives -10 degrees, clockwise.
                float dx = (float(m.x) - rightX_) / ScreenMapping::ForWindow(width_, height_).scale;
                rightX_ = float(m.x);
                TurnBy(-dx * DRAG_DEGREES_PER_PIXEL);
            }
            break;
        }
        case SDL_MOUSEWHEEL: {
            const SDL_MouseWheelEvent& w = e.wheel;
            if (w.which == SDL_TOUCH_MOUSEID) return;
            // The precise value carries fractions of a notch from smooth wheels and touchpads; the
            // whole count serves when it is zero.
            float notches = w.preciseY != 0 ? w.preciseY : float(w.y);
            // A flipped wheel reports the opposite sign, so negating it restores the direction
            // away from the user as positive.
            if (w.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) return;  // sideways scrolling only
            wheelActive_ = true;
            wheelIdle_ = 0;
            TurnBy(notches * WHEEL_STEP_DEGREES);
            break;
        }
        default:
            break;
    }
}

void SdlInput::Key(const SDL_Event& e) {
    const SDL_KeyboardEvent& k = e.key;
    // Only a fresh press or release changes the flags; the held flag already covers the time
    // between.
    if (k.repeat) return;
    bool down = e.type == SDL_KEYDOWN;
    // The key symbol follows the keyboard layout, so this is the key that types Q, wherever it
    // sits.
    if (k.keysym.sym == SDLK_q) {
        qHeld_ = down;
        if (down) qTapped_ = true;
    } else if (k.keysym.sym == SDLK_e) {
        eHeld_ = down;
        if (down) eTapped_ = true;
    } else {
        return;
    }
    if (down) TurnBy(0);
}

void SdlInput::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(e);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
        case SDL_MOUSEWHEEL:
            Mouse(e);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(e);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                SetWindowSize(float(e.window.data1), float(e.window.data2));
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Forget();
            break;
        default:
            break;
    }
}

}  // namespace wh
