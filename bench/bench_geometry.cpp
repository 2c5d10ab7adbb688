// Letter geometry generation from the bold font: one letter, and the whole alphabet as the
// play scene's letter templates need it.
#include "engine/core/Log.h"
#include "engine/geometry/GlyphGeometry.h"

#include <benchmark/benchmark.h>

namespace {

using namespace wh;

// Times three costs apart: opening the font, building one letter, and building A to Z. Only the
// first constructs its GlyphBuilder inside the timed loop, so its time also covers destroying the
// builder; the other two open the font beforehand and time Build alone.
void BM_OpenFont(benchmark::State& state) {
    for (auto _ : state) {
        GlyphBuilder b(GlyphBuilder::DefaultFontPath());
        benchmark::DoNotOptimize(b.Ok());
    }
}
BENCHMARK(BM_OpenFont)->Unit(benchmark::kMicrosecond);

void BM_BuildLetter(benchmark::State& state) {
    Log::SetStderr(false);
    GlyphBuilder b(GlyphBuilder::DefaultFontPath());
    char32_t c = char32_t(state.range(0));
    size_t pieces = 0, tris = 0;
    for (auto _ : state) {
        auto g = b.Build(c);
        // Assigned, not added, on each pass, so the counters describe one letter however many
        // iterations run.
        pieces = g->pieces.size();
        tris = g->mesh.TriangleCount();
    }
    state.SetLabel(std::string(1, char(c)));
    state.counters["pieces"] = double(pieces);
    state.counters["triangles"] = double(tris);
}
BENCHMARK(BM_BuildLetter)
    ->Arg('I')
    ->Arg('A')
    ->Arg('B')
    ->Arg('O')
    ->Arg('S')
    ->Arg('W')
    ->Unit(benchmark::kMicrosecond);

void BM_BuildAlphabet(benchmark::State& state) {
    Log::SetStderr(false);
    GlyphBuilder b(GlyphBuilder::DefaultFontPath());
    size_t pieces = 0;
    for (auto _ : state) {
        // Cleared inside the loop so that pieces_total is the sum for one alphabet and does not
        // grow with the iteration count.
        pieces = 0;
        for (char32_t c = U'A'; c <= U'Z'; ++c) pieces += b.Build(c)->pieces.size();
    }
    state.counters["pieces_total"] = double(pieces);
}
BENCHMARK(BM_BuildAlphabet)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
