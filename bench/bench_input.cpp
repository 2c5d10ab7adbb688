// The input phase: a frame of a two-finger turn, a frame of a mouse drag through the SDL
// adapter, and an idle frame, with their heap allocations per frame.
#include "bench/support/AllocCounter.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Times wh::Input::ProcessFrame at a fixed 60 Hz step under three loads: scripted touches, SDL
// mouse events and no events at all. The input state is static and shared, so each benchmark
// resets it on entry and exit, then subscribes its own listeners. These add into a local sum,
// which gives the delivered notices an observable effect.
constexpr double DT = 1.0 / 60.0;

// Angle in degrees to a point 200 from (540, 960). The sine is subtracted, so a growing angle
// lowers y: 0 gives (740, 960) and 90 gives (540, 760).
wh::Vec2 OnCircle(float deg) {
    return {540 + 200 * std::cos(deg * wh::DEG2RAD), 960 - 200 * std::sin(deg * wh::DEG2RAD)};
}

// Both listeners capture the sink by reference, so it must outlive every ProcessFrame call that
// can reach them.
void Subscribe(float& sink) {
    wh::Input::AddGestureListener([&sink](const wh::Gesture& g) { sink += g.deltaRotation; });
    wh::Input::AddPointerListener([&sink](const wh::PointerNotice& e) { sink += e.position.x; });
}

void BM_InputFrameTwoFingerTurn(benchmark::State& state) {
    wh::Input::Reset();
    wh::Input::SetLogNotices(state.range(0) != 0);
    wh::Log::SetStderr(false);
    float sink = 0;
    Subscribe(sink);
    using wh::InputSource;
    using wh::TouchPhase;
    // Finger 0 stays at the circle's centre while finger 1 moves around it, so the line between
    // them turns by exactly the change in angle.
    wh::Input::QueueTouch(InputSource::Script, 0, TouchPhase::Began, {540, 960});
    wh::Input::QueueTouch(InputSource::Script, 1, TouchPhase::Began, OnCircle(0));
    wh::Input::ProcessFrame(DT);
    float angle = 0;
    for (int i = 0; i < 10; ++i) wh::Input::ProcessFrame(DT);
    // Read after the touches have begun and ten frames have run, which keeps their allocations out
    // of the count.
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        // Four motion events per frame, as a 240 Hz touchscreen delivers them.
        for (int k = 0; k < 4; ++k) {
            // Four steps of half a degree turn the pair 2 degrees per frame, a full circle in 180
            // frames.
            angle += 0.5f;
            wh::Input::QueueTouch(InputSource::Script, 1, TouchPhase::Moved, OnCircle(angle));
        }
        wh::Input::ProcessFrame(DT);
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    wh::Input::Reset();
}
BENCHMARK(BM_InputFrameTwoFingerTurn)->Arg(0)->Arg(1)->ArgName("log");

void BM_SdlMouseDragFrame(benchmark::State& state) {
    wh::Input::Reset();
    wh::Input::SetLogNotices(false);
    float sink = 0;
    Subscribe(sink);
    wh::SdlInput sdl;
    sdl.Attach();
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 100;
    // The one press comes before the timed loop and no release follows, so the loop holds motion
    // events only.
    sdl.HandleEvent(down);
    wh::Input::ProcessFrame(DT);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        for (int k = 0; k < 4; ++k) {
            // One unit per event: frame 0 gives 100 to 103, frame 99 gives 496 to 499, and frame
            // 100 jumps back to 100.
            move.motion.x = int(100 + (frames * 4 + k) % 400);
            move.motion.y = 200;
            sdl.HandleEvent(move);
        }
        wh::Input::ProcessFrame(DT);
        ++frames;
    }
    benchmark::DoNotOptimize(sink);
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    wh::Input::Reset();
}
BENCHMARK(BM_SdlMouseDragFrame);

void BM_InputFrameIdle(benchmark::State& state) {
    wh::Input::Reset();
    float sink = 0;
    Subscribe(sink);
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        wh::Input::ProcessFrame(DT);
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    wh::Input::Reset();
}
BENCHMARK(BM_InputFrameIdle);

}  // namespace

BENCHMARK_MAIN();
