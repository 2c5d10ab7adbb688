// The sound's costs: a frame that starts eight sounds (and the heap allocations it makes:
// none), mixing sixteen voices as a share of one core at 48 kHz, and the start-up work on the
// shipped recipes: reading them (the main thread) and rendering the effects and the music
// (each on a worker).
#include "bench/support/AllocCounter.h"
#include "bench/support/PairedRun.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/core/ContentFiles.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

using namespace wh;

namespace {

const std::vector<SoundDef>& Recipes() {
    static const std::vector<SoundDef> defs = [] {
        ContentErrors errors;
        auto d = LoadSoundRecipes(WORDHOOK_CONTENT, errors);
        if (!errors.Empty()) std::fprintf(stderr, "%s\n", errors.List()[0].Text().c_str());
        return d;
    }();
    return defs;
}

std::vector<SoundDef> Pick(bool loops) {
    std::vector<SoundDef> out;
    for (const SoundDef& d : Recipes())
        if (d.loop == loops) out.push_back(d);
    return out;
}

double g_frameAllocs = -1;

// A game frame with a burst of sound: eight effects start (more than half the voices, so
// older ones are taken), then the frame's 800 samples are mixed, music included.
void BM_FrameStartingEightSounds(benchmark::State& state) {
    AudioSystem audio(std::make_unique<NullAudioBackend>(), SoundBank::Render(Recipes()));
    std::vector<Sound> effects;
    for (const SoundDef& d : Pick(false)) effects.push_back(audio.Find(d.name));
    audio.PlayMusic(audio.Find("music"));
    size_t next = 0;
    auto frame = [&] {
        for (int k = 0; k < 8; ++k, ++next)
            audio.Play(effects[next % effects.size()], {0.8f, 0.9f + 0.05f * float(k)});
        audio.Frame(1.0 / 60);
    };
    for (int i = 0; i < 120; ++i) frame();  // every voice busy, the music faded in
    long long before = whbench::Allocations();
    for (auto _ : state) frame();
    // Read before the counters below allocate their entries.
    if (whbench::COUNTS_ALLOCATIONS)
        g_frameAllocs = double(whbench::Allocations() - before) / double(state.iterations());
    whbench::ReportAllocations(state, "allocs_per_frame", before, state.iterations());
    state.counters["voices"] = audio.GetMixer().ActiveVoices();
}
BENCHMARK(BM_FrameStartingEightSounds)->Unit(benchmark::kMicrosecond);

constexpr size_t MIX_BLOCK = 1024;  // what the sound device asks for at a time

// Sixteen voices at once, every one between samples (a pitch that is not 1), over the
// music's long samples so that none ends; a device's block at a time.
void BM_Mix16Voices(benchmark::State& state) {
    SoundBank bank = SoundBank::Render(Pick(true));
    Mixer mixer;
    SoundData long_ = bank.Data(0);
    for (int v = 0; v < 16; ++v) mixer.Start(long_, {0.05f, 0.8f + 0.027f * float(v)});
    std::vector<float> out(MIX_BLOCK);
    mixer.Mix(out.data(), out.size());
    for (auto _ : state) {
        mixer.Mix(out.data(), out.size());
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = mixer.ActiveVoices();
    state.counters["samples"] = double(MIX_BLOCK);
}
BENCHMARK(BM_Mix16Voices)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMicrosecond);

void BM_ReadRecipes(benchmark::State& state) {
    for (auto _ : state) {
        ContentErrors errors;
        auto defs = LoadSoundRecipes(WORDHOOK_CONTENT, errors);
        benchmark::DoNotOptimize(defs.data());
    }
}
BENCHMARK(BM_ReadRecipes)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

// Renders the shipped effects (loops false) or the music (true), as a start-up's worker does.
void Render(benchmark::State& state, bool loops) {
    std::vector<SoundDef> defs = Pick(loops);
    double seconds = 0;
    for (const SoundDef& d : defs) seconds += d.lengthSeconds;
    for (auto _ : state) benchmark::DoNotOptimize(SoundBank::Render(defs).Size());
    state.counters["sounds"] = double(defs.size());
    state.counters["seconds_of_sound"] = seconds;
}

void BM_RenderEffects(benchmark::State& state) {
    Render(state, false);
}
BENCHMARK(BM_RenderEffects)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

void BM_RenderMusic(benchmark::State& state) {
    Render(state, true);
}
BENCHMARK(BM_RenderMusic)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Log::SetStderr(false);
    const std::map<std::string, double> t = whbench::RunKeepingMedians();
    if (auto m = t.find("BM_Mix16Voices"); m != t.end()) {
        // Microseconds of CPU per block of MIX_BLOCK samples, against the block's own length.
        double share = m->second / (double(MIX_BLOCK) / SAMPLE_RATE * 1e6) * 100;
        std::printf(
            "headline: sound, mixing 16 voices at 48 kHz, share of one core = %.2f %% "
            "(goal under 2 %%: %s)\n",
            share, share < 2 ? "met" : "missed");
    }
    if (g_frameAllocs >= 0)
        std::printf("headline: sound, a frame starting eight sounds, heap allocations = %g\n",
                    g_frameAllocs);
    const std::pair<const char*, const char*> startUp[] = {
        {"BM_ReadRecipes", "reading the recipes (main thread)"},
        {"BM_RenderEffects", "rendering the effects (a worker)"},
        {"BM_RenderMusic", "rendering the music (a worker of its own)"},
    };
    for (auto& [name, what] : startUp)
        if (auto it = t.find(name); it != t.end())
            std::printf("headline: sound at start-up, %s, median ms = %.2f\n", what, it->second);
    return 0;
}
