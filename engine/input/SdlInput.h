#pragma once
// The SDL adapter: turns the window's SDL events into the input layer's raw events.
//
// - Touchscreens: SDL finger events, positions through the window's letterbox into
//   reference pixels. Touches that SDL makes up from the mouse (touchId SDL_MOUSE_TOUCHID)
//   are dropped, and so are mouse events that SDL makes up from touches
//   (which == SDL_TOUCH_MOUSEID): one finger is never seen twice.
// - The mouse: the left button is one finger.
// - Desktop turning, a virtual two-finger turn: the right button dragged sideways
//   (dragging right turns clockwise), the wheel (away from the user turns
//   counter-clockwise), and Q (counter-clockwise) / E (clockwise) held. The turn ends in the
//   first frame in which none of them acts, so a short turn still reaches Update.
// - Window focus lost: held buttons and keys are forgotten and every finger is cancelled.
#include "engine/core/Math.h"
#include "engine/core/ScreenMapping.h"

#include <cstdint>
#include <map>
#include <utility>

union SDL_Event;

namespace wh {

class SdlInput {
  public:
    static constexpr float WHEEL_STEP_DEGREES = 15.0f;       ///< per wheel notch
    static constexpr float DRAG_DEGREES_PER_PIXEL = 0.25f;   ///< right-drag, per reference pixel
    static constexpr float KEY_DEGREES_PER_SECOND = 180.0f;  ///< Q/E held
    static constexpr double WHEEL_IDLE_SECONDS = 0.25;       ///< wheel turn ends after this pause

    SdlInput() = default;
    /// Unregisters its per-frame work from Input.
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    /// Registers the per-frame work (held keys, wheel pause) with Input; again after Input::Reset.
    void Attach();
    /// Handles one SDL event (a window's event listener calls it for every event).
    void HandleEvent(const SDL_Event& e);
    /// Window size in window units, used when an event names no live window.
    void SetWindowSize(float width, float height);
    /// A window point (window units) in reference pixels for the window `windowId`.
    Vec2 ToReference(uint32_t windowId, float x, float y);

  private:
    void Tick(double dt);
    void TurnBy(float degrees);
    void Forget();
    void Finger(const SDL_Event& e);
    void Mouse(const SDL_Event& e);
    void Key(const SDL_Event& e);

    int frameSource_ = 0;
    float width_ = 540, height_ = 960;
    bool rightHeld_ = false;
    float rightX_ = 0;  // window units
    bool qHeld_ = false, eHeld_ = false, qTapped_ = false, eTapped_ = false;
    bool wheelActive_ = false;
    double wheelIdle_ = 0;
    bool actedSinceTick_ = false;
    std::map<std::pair<int64_t, int64_t>, int64_t> fingerKeys_;  // (touchId, fingerId) -> key
    int64_t nextFingerKey_ = 0;
};

}  // namespace wh
