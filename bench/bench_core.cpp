// The frame loop over a scene of 1,000 components, and its heap allocations per frame.
#include "bench/support/AllocCounter.h"

#include "engine/core/Runtime.h"

#include <benchmark/benchmark.h>

namespace {

// Gives each frame real work: the angle grows by 90 per second of frame time, so a 0.02 s frame
// adds 1.8.
struct Spinner : wh::Component {
    float angle = 0;
    void Update() override {
        angle += float(wh::Runtime::Get().DeltaTime()) * 90.0f;
        GetObject()->SetLocalRotation(wh::Quat::FromZ(angle));
    }
};

struct Ticker : wh::Component {
    int ticks = 0;
    // Loops without end, so timed waits keep expiring and being renewed during the measured
    // frames.
    wh::Task Loop() {
        for (;;) {
            co_await wh::WaitForSeconds(0.1);
            ++ticks;
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

void BM_FrameLoop1000Components(benchmark::State& state) {
    wh::Runtime rt;
    rt.RegisterScene("Bench", 0, [](wh::Scene&) {
        // Each of the 100 groups holds 9 spinners and 1 ticker: 100 × (9 + 1) = 1,000 components.
        for (int i = 0; i < 100; ++i) {
            wh::Object* parent = wh::Object::Create("group");
            for (int k = 0; k < 9; ++k)
                wh::Object::Create("spinner", parent)->AddComponent<Spinner>();
            parent->AddComponent<Ticker>();
        }
    });
    rt.Start();
    for (int i = 0; i < 10; ++i) rt.Frame();  // starts done, pools warm
    // Read after the warm-up frames, so allocations made while building the scene stay out of the
    // per-frame figure.
    long long before = whbench::Allocations();
    int64_t frames = 0;
    for (auto _ : state) {
        rt.Frame();
        ++frames;
    }
    whbench::ReportAllocations(state, "allocs_per_frame", before, frames);
    state.counters["components"] = double(rt.LiveComponentCount());
}
BENCHMARK(BM_FrameLoop1000Components);

}  // namespace

BENCHMARK_MAIN();
