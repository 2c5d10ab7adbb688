#pragma once
// Timed sequences as C++20 coroutines owned by a component:
//
//   Task Blink(Image* img) { co_await WaitForSeconds(0.5f); img->SetActive(false); }
//   StartCoroutine(Blink(img));
//
// Starting one runs its body up to its first wait. A coroutine stops for good when its
// object is deactivated or destroyed; its frame is destroyed by the owner, never resumed.
// With g++ 12 keep bodies simple: parameters by value, no lambda coroutines, and no
// temporaries with destructors inside a co_await expression.
#include <cstddef>
#include <cstdint>
#include <exception>

// The standard header where the library has it; LLVM 13's (the browser toolchain's) has only
// the experimental one, which clang 14 still accepts. Nothing else names either.
#if __has_include(<coroutine>)
#include <coroutine>
namespace wh::co {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace wh::co
#else
#include <experimental/coroutine>
namespace wh::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace wh::co
#endif

namespace wh {

enum class WaitKind { None, NextFrame, Scaled, Real };

/// Coroutine frames, kept when they end and handed out again to the next coroutine of about
/// the same size, so a sequence started again and again takes nothing from the heap once warm.
/// Main thread only, like every coroutine.
struct CoroutineFrames {
    static void* Take(std::size_t bytes);
    static void Give(void* frame, std::size_t bytes) noexcept;
};

class Task {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0;   // clock value (scaled or real seconds) at which to resume
        int64_t frame = 0;  // frame in which it suspended
        Task get_return_object() {
            return Task(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(std::size_t bytes) { return CoroutineFrames::Take(bytes); }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            CoroutineFrames::Give(frame, bytes);
        }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Task(Task&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Task& operator=(Task&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Task(const Task&) = delete;
    ~Task() {
        if (h_) h_.destroy();
    }
    /// Gives up ownership of the frame (the owner must destroy it).
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    explicit Task(Handle h) : h_(h) {}
    Handle h_;
};

/// Shared awaiter: records in the promise when the coroutine wants to run again.
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle h) noexcept;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time (paused while the time scale is 0).
inline WaitAwaiter WaitForSeconds(double seconds) {
    return {WaitKind::Scaled, seconds};
}
/// Waits the given seconds of real time, whatever the time scale.
inline WaitAwaiter WaitForSecondsRealtime(double seconds) {
    return {WaitKind::Real, seconds};
}
/// Waits until the coroutine step of the next frame.
inline WaitAwaiter NextFrame() {
    return {WaitKind::NextFrame, 0};
}

}  // namespace wh
