// wordhook-sounds CONTENT_DIR OUT_DIR: renders every sound recipe of the content folder to
// OUT_DIR/NAME.wav (a loop also to NAME-twice.wav, two rounds back to back, to hear its join)
// and prints, per sound, its length, peak, end samples and render time. For authors tuning a
// recipe, and for looking at the sounds with sox (`sox --i`, `sox FILE -n stat`).
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "engine/audio/WavFile.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: wordhook-sounds CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    wh::ContentErrors errors;
    std::vector<wh::SoundDef> defs = wh::LoadSoundRecipes(argv[1], errors);
    for (auto& e : errors.Warnings()) std::fprintf(stderr, "%s\n", e.Text().c_str());
    for (auto& e : errors.List()) std::fprintf(stderr, "%s\n", e.Text().c_str());
    if (!errors.Empty()) return 1;
    std::error_code ec;
    fs::create_directories(argv[2], ec);
    double total = 0;
    std::printf("%-16s %8s %6s %10s %10s %9s\n", "sound", "seconds", "peak", "first", "last",
                "render ms");
    for (const wh::SoundDef& def : defs) {
        auto t0 = std::chrono::steady_clock::now();
        wh::RenderedSound s = wh::RenderSound(def);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count();
        total += ms;
        size_t n = s.Frames();
        std::printf("%-16s %8.3f %6.3f %10.6f %10.6f %9.2f%s\n", s.name.c_str(), s.Seconds(),
                    s.Peak(), n ? s.samples[0] : 0.0f, n ? s.samples[n - 1] : 0.0f, ms,
                    s.loop ? "  (loop)" : "");
        std::string error;
        std::string base = (fs::path(argv[2]) / s.name).string();
        bool ok = wh::WriteWav(base + ".wav", s.samples.data(), n, wh::SAMPLE_RATE, error);
        if (ok && s.loop) {
            std::vector<float> twice(s.samples.begin(), s.samples.begin() + long(n));
            twice.insert(twice.end(), s.samples.begin(), s.samples.begin() + long(n));
            ok = wh::WriteWav(base + "-twice.wav", twice.data(), twice.size(), wh::SAMPLE_RATE,
                              error);
        }
        if (!ok) {
            std::fprintf(stderr, "wordhook-sounds: %s\n", error.c_str());
            return 1;
        }
    }
    std::printf("%zu sounds rendered in %.1f ms\n", defs.size(), total);
    return 0;
}
