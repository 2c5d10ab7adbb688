// The tween engine's update with the game's budget running (400 tweens, 400 sequences of
// two tweens and an interval, all looping endlessly), and its heap allocations per frame.
#include "bench/support/AllocCounter.h"

#include "engine/tween/TweenEngine.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_TweenUpdate400Tweens400Sequences(benchmark::State& state) {
    auto& eng = wh::TweenEngine::Get();
    eng.KillAll();
    eng.SetUp(400, 400);
    // One block of floats serves all the tweens: slots 0 to 399 for the single tweens, 400 to 1199
    // in pairs for the sequences. The setters keep raw pointers into it, so it must not be resized
    // while they run.
    std::vector<float> values(1200, 0);
    float* v = values.data();
    // Durations run from 0.5 s to 0.899 s, so the tweens turn round on different frames instead of
    // all at once.
    for (int i = 0; i < 400; ++i)
        wh::Tween::Float([v, i] { return v[i]; }, [v, i](float x) { v[i] = x; }, 1,
                         0.5f + 0.001f * i)
            .SetLoops(-1, wh::LoopType::Yoyo)
            .SetEase(wh::Ease::InOutSine);
    for (int i = 0; i < 400; ++i) {
        float* a = v + 400 + 2 * i;
        wh::Sequence s = wh::Sequence::Create();
        // One pass lasts 0.3 + 0.2 + 0.3 = 0.8 s, and the two tweens of a sequence write
        // neighbouring slots.
        s.Append(wh::Tween::Float([a] { return a[0]; }, [a](float x) { a[0] = x; }, 20, 0.3f)
                     .SetRelative())
            .AppendInterval(0.2f)
            .Append(wh::Tween::Float([a] { return a[1]; }, [a](float x) { a[1] = x; }, 1, 0.3f)
                        .SetEase(wh::Ease::OutBack))
            .SetLoops(-1);
    }
    // 120 steps of 1/60 s make 2 s, longer than the slowest tween or sequence pass.
    for (int i = 0; i < 120; ++i) eng.Update(1.0 / 60, 1.0 / 60);  // every loop has wrapped
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        eng.Update(1.0 / 60, 1.0 / 60);
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    state.counters["live_nodes"] = eng.ActiveCount();
    // The endless tweens would otherwise outlive the values they write to.
    eng.KillAll();
}
BENCHMARK(BM_TweenUpdate400Tweens400Sequences);

void BM_TweenCreateAndFinish(benchmark::State& state) {
    auto& eng = wh::TweenEngine::Get();
    eng.KillAll();
    eng.SetUp(400, 400);
    float x = 0;
    for (auto _ : state) {
        // With a duration of 0 the tween is due at the very next update, so an iteration covers
        // one whole life.
        wh::Tween::Float([&x] { return x; }, [&x](float v) { x = v; }, 1, 0);
        eng.Update(1.0 / 60, 1.0 / 60);
    }
    benchmark::DoNotOptimize(x);
}
BENCHMARK(BM_TweenCreateAndFinish);

}  // namespace

BENCHMARK_MAIN();
