#pragma once
// The game's window: an SDL2 window with an OpenGL 3.3 core context (on the desktop) or an
// OpenGL ES 3.0 one (WebGL2, on the page's canvas in the browser). Only this layer,
// the GL renderer and the SDL input adapter touch SDL.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

union SDL_Event;

namespace wh {

struct WindowDef {
    std::string title = "Wordhook";
    int width = 540;  ///< portrait by default; the reference screen is 1080×1920
    int height = 960;
    bool resizable = true;
    bool hidden = false;  ///< offscreen rendering (screenshots): no visible window
};

/// Shows `text` in a modal error box titled `title` and returns once the player closes it; no
/// window needs to be open. Main thread. False when no box can be shown (no display).
bool ShowErrorBox(const std::string& title, const std::string& text);

class Window {
  public:
    /// Opens a window with a GL context; nullptr and a message in `error` when it cannot.
    static std::unique_ptr<Window> Open(const WindowDef& def, std::string& error);
    /// A hidden window on SDL's offscreen video driver (EGL, no display needed) whose GL
    /// context renders screenshots; nullptr and `error` when no GL context is available.
    static std::unique_ptr<Window> OpenOffscreen(int width, int height, std::string& error);
    /// Makes the window's GL context current on the calling thread (it must be current on no
    /// other); false and `error` when it cannot be.
    bool MakeCurrent(std::string& error);
    ~Window();

    /// Handles pending events (listeners first); false once the user closed the window.
    bool Poll();
    /// Presents the frame drawn into the back buffer.
    void Swap();
    /// Drawable size in pixels (may differ from the window size on high-DPI screens).
    void DrawableSize(int& w, int& h) const;
    bool Minimized() const { return minimized_; }
    /// Called for every SDL event before the window's own handling.
    void AddEventListener(std::function<void(const SDL_Event&)> fn);
    /// Called just before the window and its GL context go away (free GL objects here).
    void AddCloseListener(std::function<void()> fn) { closeListeners_.push_back(std::move(fn)); }
    /// Called with true/false when the window gains or loses input focus, and when a browser
    /// page is shown or hidden.
    void SetFocusHandler(std::function<void(bool)> fn) { onFocus_ = std::move(fn); }
    /// Called when a browser page is hidden or closing, after the focus handler: the last sure
    /// moment to save (a hidden page may be dropped without another frame). Never on the
    /// desktop, where a close runs the game's quit as usual.
    void SetHideHandler(std::function<void()> fn) { onHide_ = std::move(fn); }
    /// Seconds since the previous call (the first call returns 0).
    double FrameSeconds();
    /// Sleeps until 1/fps seconds have passed since the previous call, so a window without
    /// vertical sync does not spin far above the target frame rate; fps <= 0 returns at once,
    /// and so does a browser page, whose animation frames pace it.
    void Pace(int fps);

  private:
    friend class PendingWindow;
    Window() = default;
    void ReleaseContext();
    void PageVisibility(bool visible);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::vector<std::function<void(const SDL_Event&)>> listeners_;
    std::vector<std::function<void()>> closeListeners_;
    std::function<void(bool)> onFocus_;
    std::function<void()> onHide_;
    bool minimized_ = false;
    uint64_t lastTicks_ = 0;
    uint64_t paceTicks_ = 0;
};

/// An offscreen window being opened on a thread of its own: loading SDL and the GL driver and
/// making the context take about as long as loading the content, so the two overlap. In the
/// browser, which has no threads for it, Take opens it. Main thread.
class PendingWindow {
  public:
    PendingWindow() = default;
    /// Starts opening OpenOffscreen(width, height) at once.
    PendingWindow(int width, int height);
    PendingWindow(PendingWindow&&) = delete;
    ~PendingWindow();
    /// Waits for the window and makes its context current on the calling thread; nullptr and
    /// `error` when it could not be opened. Once.
    std::unique_ptr<Window> Take(std::string& error);
    bool Started() const { return width_ > 0; }

  private:
    int width_ = 0, height_ = 0;
    std::thread opener_;
    std::unique_ptr<Window> window_;
    std::string error_;
};

}  // namespace wh
