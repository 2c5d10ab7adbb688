/*
 * Drives a component's hooks and coroutines, and recycles coroutine frames by size. Activate runs
 * Awake once and then RunEnable, while Deactivate stops the coroutines and runs OnDisable;
 * enabledState_ keeps OnEnable and OnDisable paired. StartCoroutine runs a task up to its first
 * wait, WaitAwaiter notes in the promise when that wait ends, and RunCoroutines resumes it in a
 * later frame. Hooks and coroutine bodies may call back into the component, so flags are set
 * before a hook runs and finished coroutines are pruned only when executing_ is back at zero.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"

namespace wh {

namespace {
// Free frames by size, in steps of FRAME_STEP bytes; larger frames go straight to the heap.
constexpr std::size_t FRAME_STEP = 64, FRAME_STEPS = 64;
std::vector<void*>& FreeFrames(std::size_t step) {
    static auto* lists = new std::vector<void*>[FRAME_STEPS];  // outlives every coroutine
    return lists[step];
}
}  // namespace

void* CoroutineFrames::Take(std::size_t bytes) {
    // Rounds up to whole steps: 100 bytes give (100 + 63) / 64 = 2, a 128-byte block. Step 63, up
    // to 4032 bytes, is the largest that has a list.
    std::size_t step = (bytes + FRAME_STEP - 1) / FRAME_STEP;
    if (step >= FRAME_STEPS) return ::operator new(bytes);
    std::vector<void*>& free = FreeFrames(step);
    // The full step is allocated because the block may later serve a larger frame of the same
    // step.
    if (free.empty()) return ::operator new(step* FRAME_STEP);
    void* frame = free.back();
    free.pop_back();
    return frame;
}

// `bytes` must be the size passed to Take, since it alone picks the list.
void CoroutineFrames::Give(void* frame, std::size_t bytes) noexcept {
    std::size_t step = (bytes + FRAME_STEP - 1) / FRAME_STEP;
    if (step >= FRAME_STEPS) return ::operator delete(frame);
    std::vector<void*>& free = FreeFrames(step);
    // push_back can throw when the list grows, and an exception leaving a noexcept function would
    // end the program.
    try {
        free.push_back(frame);
    } catch (...) {
        ::operator delete(frame);  // no room to keep it: give it back
    }
}

uint32_t kind::NewId() {
    static uint32_t next = 0;
    return ++next;
}

void Task::promise_type::unhandled_exception() {
    try {
        // Rethrowing recovers the exception's type for the message; it goes no further, so resume
        // returns normally to the component.
        throw;
    } catch (const std::exception& e) {
        Log::Error("coroutine stopped by an exception: {}", e.what());
    } catch (...) {
        Log::Error("coroutine stopped by an unknown exception");
    }
}

void WaitAwaiter::await_suspend(Task::Handle h) noexcept {
    auto& p = h.promise();
    auto& rt = Runtime::Get();
    p.wait = kind;
    p.frame = rt.FrameCount();
    switch (kind) {
        case WaitKind::Scaled:
            p.until = rt.Time() + seconds;
            break;
        case WaitKind::Real:
            p.until = rt.RealTime() + seconds;
            break;
        default:
            p.until = 0;
            break;
    }
}

Component::~Component() {
    if (Runtime::Exists()) Runtime::Get().UnregisterComponent(this);
    DestroyCoroutines();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && Live() && owner_ && owner_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (owner_) owner_->MarkChanged();
    // The new flag is kept even when no hook may run yet; Activate reads it after Awake.
    if (!Live() || pendingBuild_ || !awoken_) return;
    if (on && owner_->ActiveInHierarchy()) {
        RunEnable();
    } else if (!on && enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
}

void Component::Activate() {
    if (!Live()) return;
    if (!awoken_) {
        awoken_ = true;
        Awake();
    }
    // Checked afresh because Awake may have disabled or destroyed the component or deactivated its
    // object.
    if (enabled_ && Live() && owner_->ActiveInHierarchy()) RunEnable();
}

void Component::RunEnable() {
    if (enabledState_) return;
    enabledState_ = true;
    if (!started_ && !startQueued_) {
        startQueued_ = true;
        Runtime::Get().QueueStart(this);
    }
    OnEnable();
}

void Component::Deactivate() {
    StopAllCoroutines();
    if (enabledState_) {
        enabledState_ = false;
        OnDisable();
    }
}

void Component::StartCoroutine(Task task) {
    Task::Handle h = task.Release();
    if (!h) return;
    // A disabled component may still start coroutines; only a destroyed one or an inactive object
    // refuses them.
    if (!IsActiveAndEnabled() && !(Live() && owner_->ActiveInHierarchy())) {
        Log::Warning("coroutine not started: object \"{}\" is inactive or destroyed",
                     owner_ ? owner_->Name() : std::string("?"));
        // Release took the frame from the task, so it must be destroyed here.
        h.destroy();
        return;
    }
    // An index, not a reference: the body may start further coroutines and make the vector
    // reallocate.
    size_t idx = coroutines_.size();
    coroutines_.push_back({h, false, true});
    ++executing_;
    h.resume();
    --executing_;
    coroutines_[idx].executing = false;
    if (coroutines_[idx].stop || h.done()) {
        h.destroy();
        coroutines_[idx].handle = {};
    }
    if (executing_ == 0) Prune();
    if (!coroutines_.empty() && !inCoroutineList_) {
        inCoroutineList_ = true;
        Runtime::Get().QueueCoroutines(this);
    }
}

void Component::StopAllCoroutines() {
    for (auto& r : coroutines_) {
        if (!r.handle) continue;
        if (r.executing) {
            r.stop = true;  // destroyed once it suspends; destroying a running frame is UB
        } else {
            r.handle.destroy();
            r.handle = {};
        }
    }
    if (executing_ == 0) Prune();
}

void Component::Prune() {
    std::erase_if(coroutines_, [](const Running& r) { return !r.handle; });
}

void Component::RunCoroutines(int64_t frame, double time, double realTime) {
    ++executing_;
    // Coroutines started during this pass lie beyond n; they have already run to their first wait.
    size_t n = coroutines_.size();
    for (size_t i = 0; i < n && i < coroutines_.size(); ++i) {
        Task::Handle h = coroutines_[i].handle;
        if (!h || coroutines_[i].stop) continue;
        auto& p = h.promise();
        if (frame <= p.frame) continue;  // every wait lasts at least until the next frame
        // The small tolerance absorbs rounding in summed times: a wait until 10.5 is due at
        // 10.4999999999.
        bool due = p.wait == WaitKind::NextFrame || p.wait == WaitKind::None ||
                   (p.wait == WaitKind::Scaled && time >= p.until - 1e-9) ||
                   (p.wait == WaitKind::Real && realTime >= p.until - 1e-9);
        if (!due) continue;
        coroutines_[i].executing = true;
        h.resume();
        coroutines_[i].executing = false;
        if (coroutines_[i].stop || h.done()) {
            h.destroy();
            coroutines_[i].handle = {};
        }
    }
    --executing_;
    if (executing_ == 0) Prune();
}

// Unlike StopAllCoroutines, this empties the list at once whatever executing_ says, so it belongs
// to the end of the component's life.
void Component::DestroyCoroutines() {
    for (auto& r : coroutines_)
        if (r.handle && !r.executing) r.handle.destroy();
    coroutines_.clear();
}

}  // namespace wh
