// Listen-free checks of every sound the game ships: each renders to the length it states,
// stays below full scale, leaves and meets silence without a click, keeps to the game's key,
// and the music joins its end to its start without a seam and sits below the effects.
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/Synth.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/ContentFiles.h"
#include "sound/GameSounds.h"
#include "sound/SoundModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

const std::string CONTENT = WORDHOOK_SOURCE_DIR "/content";

// Below full scale with room to spare: the mixer adds sounds together.
constexpr float MAX_PEAK = 0.9f;
// The first and last samples of a sound that does not loop.
constexpr float END_LEVEL = 1e-4f;
// The largest step between two samples within the first and last quarter millisecond: a
// sound that starts or stops abruptly takes its whole step there (a sine of 0.3 at 1 kHz
// steps by 0.04 from one sample to the next), one that fades in or out barely moves.
constexpr float END_STEP = 0.01f;
constexpr size_t END_SAMPLES = wh::SAMPLE_RATE / 4000;

std::vector<wh::SoundDef> Shipped() {
    wh::ContentErrors errors;
    std::vector<wh::SoundDef> defs = wh::LoadSoundRecipes(CONTENT, errors);
    EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
    return defs;
}

const std::map<std::string, wh::RenderedSound>& Rendered() {
    static const std::map<std::string, wh::RenderedSound> sounds = [] {
        std::map<std::string, wh::RenderedSound> m;
        for (const wh::SoundDef& d : Shipped()) m[d.name] = wh::RenderSound(d);
        return m;
    }();
    return sounds;
}

float LargestStep(const std::vector<float>& s, size_t from, size_t to) {
    float step = 0;
    for (size_t i = from + 1; i < to; ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

float Rms(const wh::RenderedSound& s) {
    double sum = 0;
    for (size_t i = 0; i < s.Frames(); ++i) sum += double(s.samples[i]) * s.samples[i];
    return float(std::sqrt(sum / double(std::max<size_t>(s.Frames(), 1))));
}

TEST(ShippedSounds, EveryGameSoundIsShippedAndPassesTheContentCheck) {
    wh::ContentCache::Reload();
    SoundModule::RegisterContent();
    std::string summary;
    wh::ContentErrors errors = wh::CheckContent(CONTENT, &summary);
    EXPECT_TRUE(errors.Empty()) << errors.List()[0].Text();
    EXPECT_TRUE(errors.Warnings().empty()) << errors.Warnings()[0].Text();
    EXPECT_EQ(summary, std::to_string(GameSounds::CUE_COUNT + 1) + " sounds");
}

TEST(ShippedSounds, RenderToTheLengthTheyState) {
    for (const wh::SoundDef& d : Shipped()) {
        SCOPED_TRACE(d.name);
        EXPECT_EQ(Rendered().at(d.name).Frames(), size_t(std::lround(d.lengthSeconds * 48000.0)));
    }
}

TEST(ShippedSounds, StayBelowFullScale) {
    for (auto& [name, s] : Rendered()) {
        SCOPED_TRACE(name);
        EXPECT_LT(s.Peak(), MAX_PEAK);
        EXPECT_GT(s.Peak(), 0.05f) << "and are heard at all";
    }
}

TEST(ShippedSounds, EffectsStartAndEndInSilenceWithoutAClick) {
    for (auto& [name, s] : Rendered()) {
        if (s.loop) continue;
        SCOPED_TRACE(name);
        size_t n = s.Frames();
        ASSERT_GT(n, 2 * END_SAMPLES);
        EXPECT_LT(std::fabs(s.samples[0]), END_LEVEL);
        EXPECT_LT(std::fabs(s.samples[n - 1]), END_LEVEL);
        EXPECT_LT(LargestStep(s.samples, 0, END_SAMPLES), END_STEP) << "the start";
        EXPECT_LT(LargestStep(s.samples, n - END_SAMPLES, n), END_STEP) << "the end";
    }
}

// Played round, the last sample is followed by the first: that step and the change of slope
// there must look like any other moment of the tune around it.
TEST(ShippedSounds, TheMusicLoopsAndItsEndJoinsItsStartSmoothly) {
    constexpr size_t AROUND = wh::SAMPLE_RATE / 100;  // 10 ms either side of the join
    const wh::RenderedSound& m = Rendered().at(GameSounds::MUSIC);
    ASSERT_TRUE(m.loop);
    const std::vector<float>& s = m.samples;
    size_t n = m.Frames();
    std::vector<float> around(s.end() - 1 - long(AROUND), s.end() - 1);
    around.insert(around.end(), s.begin(), s.begin() + long(AROUND));
    float join = std::fabs(s[0] - s[n - 1]);
    float usual = std::max(LargestStep(s, n - AROUND, n), LargestStep(s, 0, AROUND));
    EXPECT_LE(join, usual * 1.5f) << "the step across the join";
    float bend = std::fabs((s[1] - s[0]) - (s[0] - s[n - 1])) +
                 std::fabs((s[0] - s[n - 1]) - (s[n - 1] - s[n - 2]));
    float usualBend = 0;
    for (size_t i = 2; i < around.size(); ++i)
        usualBend = std::max(
            usualBend, std::fabs((around[i] - around[i - 1]) - (around[i - 1] - around[i - 2])));
    EXPECT_LE(bend, usualBend * 2) << "the change of slope across the join";
    EXPECT_EQ(s[n], s[0]) << "the mixer interpolates round the join";
}

TEST(ShippedSounds, TheMusicIsQuieterThanTheEffects) {
    const wh::RenderedSound& music = Rendered().at(GameSounds::MUSIC);
    for (auto& [name, s] : Rendered()) {
        if (s.loop) continue;
        SCOPED_TRACE(name);
        EXPECT_LT(music.Peak(), s.Peak() * 1.5f) << "no effect is lost under the music";
    }
    std::vector<float> peaks;
    for (auto& [name, s] : Rendered())
        if (!s.loop) peaks.push_back(s.Peak());
    std::sort(peaks.begin(), peaks.end());
    EXPECT_LT(music.Peak(), peaks[peaks.size() / 2]) << "below the usual effect";
    EXPECT_LT(Rms(music), 0.08f) << "a background, not a foreground";
}

// Every pitch of every sound lies on C major (a tune's layers above their notes too), so
// that any two sound well together and over the music.
TEST(ShippedSounds, KeepToTheGamesKey) {
    auto onScale = [](double hz) {
        double semis = 12 * std::log2(hz / 261.6256);  // from middle C
        double nearest = std::round(semis);
        int degree = ((int(nearest) % 12) + 12) % 12;
        bool major = degree == 0 || degree == 2 || degree == 4 || degree == 5 || degree == 7 ||
                     degree == 9 || degree == 11;
        return std::fabs(semis - nearest) < 0.1 && major;  // a layer's slight detune allowed
    };
    for (const wh::SoundDef& d : Shipped())
        for (size_t i = 0; i < d.parts.size(); ++i) {
            const wh::ToneDef& p = d.parts[i];
            if (p.wave == wh::Wave::Noise) continue;
            SCOPED_TRACE(d.name + " part " + std::to_string(i));
            double detune = std::exp2(p.detuneCents / 1200.0);
            EXPECT_TRUE(onScale(p.pitchHz * detune)) << p.pitchHz << " Hz";
            if (p.sweep.toHz > 0) {
                EXPECT_TRUE(onScale(p.sweep.toHz)) << "sweep to " << p.sweep.toHz;
            }
        }
}

}  // namespace
