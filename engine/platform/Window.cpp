/*
 * Opens an SDL window with a GL context, on screen or offscreen, and runs its per-frame duties:
 * draining events, presenting the back buffer, timing and pacing. Open builds the window in steps,
 * and a failed step returns null while the half-built object cleans up after itself. PendingWindow
 * runs the offscreen opening on a thread and hands the result over in Take, detaching the context
 * on one thread and attaching it on the other. Poll keeps the minimised flag that Swap reads.
 * Focus changes reach one handler from both window events and page visibility.
 */
#include "engine/platform/Window.h"

#include "engine/platform/PlatformDetail.h"

#include <SDL2/SDL.h>

namespace wh {

// Created only after the video subsystem has started, so the quit here balances exactly one
// successful init. The context goes before its window, and either may still be null when Open gave
// up early.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext gl = nullptr;
    ~Impl() {
        if (gl) SDL_GL_DeleteContext(gl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

bool ShowErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) ==
           0;
}

std::unique_ptr<Window> Window::Open(const WindowDef& def, std::string& error) {
    // We recognise gestures ourselves; keep SDL from turning touches into mouse clicks
    // that we would see twice (we also drop SDL_TOUCH_MOUSEID events in the adapter).
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start the video system: ") + SDL_GetError();
        return nullptr;
    }
    std::unique_ptr<Window> w(new Window());
    w->impl_ = std::make_unique<Impl>();
    // The GL attributes shape the window as well as the context, so they must all be set before
    // SDL_CreateWindow.
    platform::RequestGlContext();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // cut-outs of the overlay use the stencil
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (def.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (def.hidden) flags |= SDL_WINDOW_HIDDEN;
    w->impl_->window = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                        SDL_WINDOWPOS_CENTERED, def.width, def.height, flags);
    if (!w->impl_->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    w->impl_->gl = SDL_GL_CreateContext(w->impl_->window);
    if (!w->impl_->gl) {
        error = std::string("no OpenGL 3.3 (or ES 3.0) context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetSwapInterval(1);
    // Registered last, so a failed Open leaves no handler behind. The raw pointer stays valid when
    // the unique_ptr moves, since the Window itself does not.
    platform::WatchPageVisibility([win = w.get()](bool visible) { win->PageVisibility(visible); });
    return w;
}

// The driver hint must be set before Open starts the video subsystem, which picks the driver;
// override priority beats an environment setting.
std::unique_ptr<Window> Window::OpenOffscreen(int width, int height, std::string& error) {
    // Offscreen needs no X server or Wayland compositor: SDL renders through EGL.
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    WindowDef def;
    def.width = width;
    def.height = height;
    def.resizable = false;
    def.hidden = true;
    return Open(def, error);
}

// The listeners run in the destructor's body, before impl_ is destroyed, so the context still
// exists for them.
Window::~Window() {
    for (auto& fn : closeListeners_) fn();
}

bool Window::MakeCurrent(std::string& error) {
    if (SDL_GL_MakeCurrent(impl_->window, impl_->gl) == 0) return true;
    error = std::string("cannot use the GL context: ") + SDL_GetError();
    return false;
}

void Window::ReleaseContext() {
    SDL_GL_MakeCurrent(impl_->window, nullptr);
}

// The thread uses this object's members through `this`, which is why the object cannot be moved.
PendingWindow::PendingWindow(int width, int height) : width_(width), height_(height) {
#if !defined(__EMSCRIPTEN__)
    opener_ = std::thread([this] {
        window_ = Window::OpenOffscreen(width_, height_, error_);
        if (window_) window_->ReleaseContext();  // it is made current where it draws
    });
#endif
}

PendingWindow::~PendingWindow() {
    if (opener_.joinable()) opener_.join();
}

// The join makes the thread's writes to window_ and error_ visible here. With no thread started,
// the window is opened on the caller's.
std::unique_ptr<Window> PendingWindow::Take(std::string& error) {
    if (opener_.joinable())
        opener_.join();
    else if (!window_ && error_.empty())
        window_ = Window::OpenOffscreen(width_, height_, error_);
    error = error_;
    if (window_ && !window_->MakeCurrent(error)) window_.reset();
    return std::move(window_);
}

void Window::AddEventListener(std::function<void(const SDL_Event&)> fn) {
    listeners_.push_back(std::move(fn));
}

// Drains the whole queue even after a quit event. A listener must not add another listener, as
// that could invalidate the loop over them.
bool Window::Poll() {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        for (auto& fn : listeners_) fn(e);
        if (e.type == SDL_QUIT) open = false;
        if (e.type == SDL_WINDOWEVENT) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    if (onFocus_) onFocus_(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (onFocus_) onFocus_(false);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized_ = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    minimized_ = false;
                    break;
                default:
                    break;
            }
        }
    }
    return open;
}

void Window::Swap() {
    // A minimised window presents nothing and vsync no longer paces the loop: rest instead.
    if (minimized_) {
        SDL_Delay(16);
        return;
    }
    SDL_GL_SwapWindow(impl_->window);
}

void Window::DrawableSize(int& w, int& h) const {
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
}

double Window::FrameSeconds() {
    uint64_t now = SDL_GetPerformanceCounter();
    double s = lastTicks_ ? double(now - lastTicks_) / double(SDL_GetPerformanceFrequency()) : 0.0;
    lastTicks_ = now;
    return s;
}

void Window::PageVisibility(bool visible) {
    if (onFocus_) onFocus_(visible);
    if (!visible && onHide_) onHide_();
}

// At 60 fps with a 1,000,000,000 Hz counter, period is 16,666,666 ticks. If 6 ms have passed, ms
// is 10, so it sleeps 9 ms and spins for the rest.
void Window::Pace(int fps) {
    if (fps <= 0 || platform::DisplayPacesFrames()) return;
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(fps);
    uint64_t now = SDL_GetPerformanceCounter();
    if (paceTicks_ == 0 || now - paceTicks_ > 4 * period)
        paceTicks_ = now;  // first call, or long stall
    uint64_t due = paceTicks_ + period;
    if (now < due) {
        uint64_t ms = (due - now) * 1000 / freq;
        if (ms > 1) SDL_Delay(Uint32(ms - 1));  // coarse sleep, then spin the last millisecond
        while (SDL_GetPerformanceCounter() < due) {
        }
    }
    // Advances from the due time, not from now, so small overruns do not add up: a late frame is
    // followed by shorter waits. Beyond four periods the schedule restarts instead of rushing to
    // catch up.
    paceTicks_ = due;
}

}  // namespace wh
