// A raycast, a layout pass and the draw list over a screen of 200 UI elements, each with its
// heap allocations per call once its buffers are warm.
#include "bench/support/AllocCounter.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "engine/ui/UiSystem.h"

#include <benchmark/benchmark.h>

namespace {

// 20 panels (image + fading group + grid) of 9 cells: buttons with labels and images.
struct Screen {
    wh::Runtime rt;
    Screen() {
        rt.RegisterScene("Bench", 0, [](wh::Scene&) {});
        rt.Start();
        wh::Object* canvas = wh::UiFactory::CreateCanvas("Canvas");
        int made = 0;
        // Four columns 260 apart (x from -390 to 390) and five rows 360 apart (y from -720 to
        // 720): panels of 250 by 350 keep a gap of 10 and never overlap.
        for (int p = 0; p < 20; ++p) {
            wh::Image* panel = wh::UiFactory::CreateImage(
                "panel", canvas, {}, wh::Color::White(),
                {float(p % 4) * 260 - 390, float(p / 4) * 360 - 720}, {250, 350});
            panel->GetObject()->AddComponent<wh::CanvasGroup>();
            auto* grid = panel->GetObject()->AddComponent<wh::GridLayout>();
            // Three columns of 80 by 110 cells take 240 by 330, which fits inside the panel.
            grid->SetColumns(3);
            grid->SetCellSize({80, 110});
            ++made;
            // Every third cell is a label, so a panel holds 3 labels and 6 buttons. With the panel
            // itself that is 10 elements, 200 over the 20 panels; the canvas is not counted.
            for (int c = 0; c < 9; ++c, ++made) {
                if (c % 3 == 0)
                    wh::UiFactory::CreateText("label", panel->GetObject(),
                                              "Stage " + std::to_string(c), 24);
                else
                    wh::UiFactory::CreateButton("stageButton", panel->GetObject());
            }
        }
        elements = made;
        // Places the grid cells before a benchmark starts, so the first measured call does not pay
        // for the initial layout.
        wh::UiSystem::ForceLayout();
    }
    int elements = 0;
};

void BM_UiRaycast200(benchmark::State& state) {
    Screen s;
    std::vector<wh::RaycastHit> hits;
    // Room for 64 hits up front keeps the vector's own growth out of the allocation count.
    hits.reserve(64);
    float x = 100;
    long long before = whbench::Allocations();
    int64_t n = 0;
    for (auto _ : state) {
        wh::UiSystem::Raycast({x, 960}, hits);
        // The point sweeps right in steps of 37 at a fixed height: 100, 137 and so on to 1025,
        // then back to 100, which gives 26 different positions.
        x = x > 1000 ? 100 : x + 37;
        benchmark::DoNotOptimize(hits.data());
        ++n;
    }
    whbench::ReportAllocations(state, "allocs_per_raycast", before, n);
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiRaycast200);

void BM_UiLayoutPass200(benchmark::State& state) {
    Screen s;
    long long before = whbench::Allocations();
    int64_t n = 0;
    for (auto _ : state) {
        wh::UiSystem::ForceLayout();
        ++n;
    }
    whbench::ReportAllocations(state, "allocs_per_pass", before, n);
    state.counters["elements"] = s.elements;
}
BENCHMARK(BM_UiLayoutPass200);

void BM_UiDrawList200(benchmark::State& state) {
    Screen s;
    wh::UiDrawList list;
    // The first build grows the list's buffers before the count starts; the loop then refills this
    // same list.
    wh::UiSystem::BuildDrawList(list);
    long long before = whbench::Allocations();
    int64_t n = 0;
    for (auto _ : state) {
        wh::UiSystem::BuildDrawList(list);
        ++n;
    }
    whbench::ReportAllocations(state, "allocs_per_build", before, n);
    state.counters["items"] = double(list.items.size());
}
BENCHMARK(BM_UiDrawList200);

}  // namespace

BENCHMARK_MAIN();
