// Rendering a sound definition: its length, the pitch and level of its parts, the ends in
// silence, filters, echo, loops, and the shortcut that renders repeated parts once.
#include "AudioTestSounds.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wh;
using namespace audiotest;

namespace {

// Renders small sound definitions with RenderSound and measures the samples that come back. A test
// builds tone parts with Part, joins them into a definition with Define, renders it, and then
// reads pitch with Frequency and level with PeakOf over a window whose ends At turns from seconds
// into frames. Windows for steady pitch or level stay inside the held part of the tone, clear of
// attack and release. Where nothing should sound, the tests demand exact zero rather than a small
// value. No test depends on another, since each renders its own definitions.
TEST(Synth, RendersTheStatedLengthAndOneGuardSample) {
    for (bool loop : {false, true})
        for (float seconds : {0.01f, 0.25f, 1.0f, 2.5f}) {
            // The two loops make eight combinations, so a failure has to say which one it belongs
            // to.
            SCOPED_TRACE(::testing::Message() << seconds << " s, loop " << loop);
            // At 0.01 s the gate closes after 0.005 s and the 0.02 s release runs past the end, so
            // a sound that does not loop needs a zero guard even where its tone has not finished.
            SoundDef d = Define({Part(Wave::Sine, 300, seconds / 2)}, seconds, loop);
            RenderedSound s = RenderSound(d);
            EXPECT_EQ(s.Frames(), At(seconds));
            // Frames() leaves the guard sample out. This is an ASSERT because back() on an empty
            // vector would be undefined.
            ASSERT_EQ(s.samples.size(), s.Frames() + 1);
            EXPECT_EQ(s.samples.back(), loop ? s.samples.front() : 0.0f)
                << "the mixer interpolates into the sample after the last";
        }
}

struct WaveCase {
    // Becomes the test's name, so it must be unique and hold only letters, digits and underscores.
    const char* name;
    Wave wave;
    float hz;
};

class Waves : public ::testing::TestWithParam<WaveCase> {};

TEST_P(Waves, SoundAtTheirPitchAndLevelAndEndInSilence) {
    const WaveCase& c = GetParam();
    SoundDef d = Define({Part(c.wave, c.hz, 0.4f)}, 0.5f);
    RenderedSound s = RenderSound(d);
    // The gate is open until 0.4 s, so this window sees only the held tone. One percent allows 4.4
    // Hz at 440 Hz.
    EXPECT_NEAR(Frequency(s.samples, At(0.05), At(0.35)), c.hz, c.hz * 0.01);
    EXPECT_NEAR(PeakOf(s.samples, At(0.05), At(0.35)), 1.0f, 0.1f) << "full level while held";
    EXPECT_EQ(s.samples[0], 0.0f);
    EXPECT_LT(PeakOf(s.samples, 0, 8), 0.01f) << "the attack leaves silence gently";
    // Gate 0.4 s plus release 0.02 s ends at 0.42 s; the extra frame absorbs rounding to whole
    // frames.
    EXPECT_EQ(PeakOf(s.samples, At(0.4 + 0.02) + 1, s.Frames()), 0.0f)
        << "silent after the release";
    EXPECT_LT(PeakOf(s.samples, At(0.42) - 8, At(0.42) + 1), 0.01f)
        << "the release meets silence gently";
}

INSTANTIATE_TEST_SUITE_P(Cases, Waves,
                         ::testing::Values(WaveCase{"sine", Wave::Sine, 440},
                                           WaveCase{"triangle", Wave::Triangle, 330},
                                           WaveCase{"square", Wave::Square, 220},
                                           WaveCase{"saw", Wave::Saw, 523.25f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, ASweepGlidesToItsTargetAndHoldsIt) {
    ToneDef t = Part(Wave::Sine, 440, 0.6f);
    // The pitch reaches 880 Hz after 0.2 s, and the 0.6 s gate leaves time to hear it held.
    t.sweep = {880, 0.2f};
    RenderedSound s = RenderSound(Define({t}, 0.7f));
    // The glide is already under way in this window, so the expected mean lies a little above 440.
    EXPECT_NEAR(Frequency(s.samples, At(0.0), At(0.03)), 450, 25) << "starts at its pitch";
    // At 0.1 s, half the glide, equal ratios give 440 * 1.414 = 622 Hz. A glide in equal steps of
    // Hz would be at 660, outside the tolerance of 25.
    EXPECT_NEAR(Frequency(s.samples, At(0.09), At(0.11)), 440 * std::sqrt(2.0), 25)
        << "halfway in musical steps";
    EXPECT_NEAR(Frequency(s.samples, At(0.25), At(0.55)), 880, 5);
}

TEST(Synth, DetuneAndVibratoMoveThePitch) {
    ToneDef up = Part(Wave::Sine, 440, 0.5f);
    // 1200 cents are one octave, which doubles 440 to 880.
    up.detuneCents = 1200;
    EXPECT_NEAR(Frequency(RenderSound(Define({up}, 0.6f)).samples, At(0.05), At(0.45)), 880, 5);
    ToneDef wobble = Part(Wave::Sine, 440, 1.0f);
    wobble.vibrato = {2, 100};  // a semitone either way, twice a second
    RenderedSound s = RenderSound(Define({wobble}, 1.1f));
    // Two wobbles a second put the top at 0.125 s and the bottom at 0.375 s, the middles of the
    // two windows.
    double high = Frequency(s.samples, At(0.05), At(0.2));  // around the wobble's top
    double low = Frequency(s.samples, At(0.3), At(0.45));   // around its bottom
    // A semitone from 440 reaches about 466 and 415 Hz. The mean over a window falls short of
    // those extremes, hence the looser bounds.
    EXPECT_GT(high, 455);
    EXPECT_LT(low, 425);
}

TEST(Synth, SustainHoldsItsLevelUntilTheGateCloses) {
    ToneDef t = Part(Wave::Sine, 500, 0.3f);
    // Attack, decay, sustain level and release: the top is at 0.01 s, the level 0.4 is reached at
    // 0.06 s, and the gate at 0.3 s plus the release ends at 0.4 s.
    t.envelope = {0.01f, 0.05f, 0.4f, 0.1f};
    RenderedSound s = RenderSound(Define({t}, 0.5f));
    EXPECT_NEAR(PeakOf(s.samples, At(0.005), At(0.02)), 1.0f, 0.05f) << "the attack's top";
    EXPECT_NEAR(PeakOf(s.samples, At(0.1), At(0.3)), 0.4f, 0.02f);
    // At 0.37 s, 70 percent of the release has passed. A straight fall would still be at 0.4 * 0.3
    // = 0.12, so the curve has to drop faster than a line.
    EXPECT_LT(PeakOf(s.samples, At(0.37), At(0.4)), 0.05f) << "most of the release has fallen";
    EXPECT_EQ(PeakOf(s.samples, At(0.4) + 1, s.Frames()), 0.0f);
}

TEST(Synth, APartWithoutSustainIsSilentOnceDecayedHoweverLongItsGate) {
    ToneDef t = Part(Wave::Sine, 500, 0.8f);
    // With a sustain of zero the part is over at 0.005 + 0.1 = 0.105 s; neither the 0.8 s gate nor
    // the 0.3 s release may add sound after that.
    t.envelope = {0.005f, 0.1f, 0.0f, 0.3f};
    RenderedSound s = RenderSound(Define({t}, 1.2f));
    EXPECT_GT(PeakOf(s.samples, At(0.01), At(0.05)), 0.3f);
    EXPECT_EQ(PeakOf(s.samples, At(0.105) + 2, s.Frames()), 0.0f);
}

TEST(Synth, NoiseIsTheSameForOneSeedAndAnotherForAnother) {
    auto noise = [](uint32_t seed) {
        ToneDef t = Part(Wave::Noise, 0, 0.1f);
        t.seed = seed;
        return RenderSound(Define({t}, 0.2f)).samples;
    };
    EXPECT_EQ(noise(7), noise(7));
    EXPECT_NE(noise(7), noise(8));
    EXPECT_GT(PeakOf(noise(7), At(0.02), At(0.1)), 0.5f);
}

struct FilterCase {
    const char* name;
    FilterKind kind;
    float cutoff;
    float toneHz;
    bool passes;
};

class Filters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(Filters, PassOrStopATone) {
    const FilterCase& c = GetParam();
    ToneDef t = Part(Wave::Sine, c.toneHz, 0.4f);
    t.filter.kind = c.kind;
    t.filter.cutoffHz = c.cutoff;
    // The window starts late enough to leave out the attack and the filter's settling.
    float level = PeakOf(RenderSound(Define({t}, 0.5f)).samples, At(0.1), At(0.4));
    if (c.passes)
        EXPECT_GT(level, 0.8f);
    else
        EXPECT_LT(level, 0.1f);
}

// The stopped tones lie at least twenty times away from the cutoff, the passed ones at least ten
// times or right on it, so the outcome does not hang on the exact slope of the filter.
INSTANTIATE_TEST_SUITE_P(
    Cases, Filters,
    ::testing::Values(FilterCase{"lowpassBelow", FilterKind::LowPass, 2000, 200, true},
                      FilterCase{"lowpassAbove", FilterKind::LowPass, 300, 6000, false},
                      FilterCase{"highpassAbove", FilterKind::HighPass, 300, 4000, true},
                      FilterCase{"highpassBelow", FilterKind::HighPass, 4000, 150, false},
                      FilterCase{"bandpassAt", FilterKind::BandPass, 1000, 1000, true},
                      FilterCase{"bandpassFar", FilterKind::BandPass, 1000, 40, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, AGlidingCutoffOpensTheFilter) {
    ToneDef t = Part(Wave::Sine, 3000, 0.8f);
    // The cutoff starts far below the 3000 Hz tone and ends far above it after 0.4 s.
    t.filter = {FilterKind::LowPass, 300, 12000, 0.4f, 0.707f};
    RenderedSound s = RenderSound(Define({t}, 0.9f));
    EXPECT_LT(PeakOf(s.samples, At(0.02), At(0.06)), 0.15f) << "closed at first";
    EXPECT_GT(PeakOf(s.samples, At(0.5), At(0.7)), 0.8f) << "open once glided";
}

// Parts that render the same samples are rendered once and added at each start: the result
// must be what rendering each alone would give.
TEST(Synth, RepeatedPartsSoundAsIfEachWereRenderedAlone) {
    ToneDef a = Part(Wave::Triangle, 392, 0.1f, 0.05f);
    ToneDef b = a;
    b.startSeconds = 0.3f;
    // Start and gain are all that sets b apart from a, so the two can share one rendering.
    b.gain = 0.5f;
    ToneDef c = a;  // another note between them
    // A different pitch must not share it. This note releases until 0.32 s, so it also overlaps
    // the start of b at 0.3 s.
    c.pitchHz = 523.25f;
    c.startSeconds = 0.2f;
    RenderedSound together = RenderSound(Define({a, b, c}, 0.6f));
    std::vector<float> sum(together.samples.size(), 0.0f);
    // A definition with a single part has nothing to share, which makes these renderings the
    // reference.
    for (const ToneDef& t : {a, b, c}) {
        RenderedSound alone = RenderSound(Define({t}, 0.6f));
        for (size_t i = 0; i < sum.size(); ++i) sum[i] += alone.samples[i];
    }
    // The parts may be added in another order, so float rounding is allowed for.
    for (size_t i = 0; i < sum.size(); ++i) ASSERT_NEAR(together.samples[i], sum[i], 1e-6) << i;
}

TEST(Synth, ALoopHearsWhatRingsPastItsEndAtItsStart) {
    ToneDef late = Part(Wave::Sine, 440, 0.2f, 0.9f);  // sounds until 1.12 s of a 1 s sound
    RenderedSound once = RenderSound(Define({late}, 1.0f, false));
    RenderedSound loop = RenderSound(Define({late}, 1.0f, true));
    EXPECT_EQ(PeakOf(once.samples, 0, At(0.1)), 0.0f) << "a sound that ends drops it";
    // What sounds from 1.0 to 1.12 s lands at 0 to 0.12 s. The gate closes at 1.1 s, so the tone
    // is still held throughout this window.
    EXPECT_GT(PeakOf(loop.samples, 0, At(0.09)), 0.5f) << "a loop comes round";
    EXPECT_EQ(PeakOf(loop.samples, At(0.13), At(0.9)), 0.0f);
}

TEST(Synth, AnEchoRepeatsTheSoundFallingByItsFeedback) {
    ToneDef blip = Part(Wave::Sine, 1000, 0.02f);
    SoundDef d = Define({blip}, 1.0f);
    // Delay, feedback and mix: the first repeat comes at 0.2 s with 0.8 of the dry level, the
    // second at 0.4 s with 0.8 * 0.5 = 0.4 of it.
    d.echo = {0.2f, 0.5f, 0.8f};
    RenderedSound s = RenderSound(d);
    float dry = PeakOf(s.samples, 0, At(0.05));
    EXPECT_NEAR(PeakOf(s.samples, At(0.2), At(0.25)), dry * 0.8f, 0.02f);
    EXPECT_NEAR(PeakOf(s.samples, At(0.4), At(0.45)), dry * 0.8f * 0.5f, 0.02f);
    EXPECT_EQ(PeakOf(s.samples, At(0.06), At(0.19)), 0.0f) << "nothing between the repeats";
    EXPECT_LT(std::fabs(s.samples[s.Frames() - 1]), 1e-6f) << "the last repeats fade out";
}

// The repeats of a loop's end sound at its start, as they do from the second round on, so
// the join has no seam: its start is what follows its end.
TEST(Synth, ALoopsEchoRunsRoundItsJoin) {
    ToneDef near = Part(Wave::Sine, 600, 0.05f, 0.85f);
    SoundDef d = Define({near}, 1.0f, true);
    // The tone at 0.85 s repeats at 0.95 s at full level, at 1.05 s at 0.5 and at 1.15 s at 0.25.
    // The last two wrap round to 0.05 and 0.15 s, hence the bounds 0.4 and 0.2.
    d.echo = {0.1f, 0.5f, 1.0f};
    RenderedSound s = RenderSound(d);
    EXPECT_GT(PeakOf(s.samples, At(0.05), At(0.1)), 0.4f) << "the repeat 0.1 s after 0.95 s";
    EXPECT_GT(PeakOf(s.samples, At(0.15), At(0.2)), 0.2f) << "and the one after it";
}

TEST(Synth, TheSameDefinitionRendersTheSameSamples) {
    ToneDef n = Part(Wave::Noise, 0, 0.2f);
    n.filter = {FilterKind::BandPass, 800, 3000, 0.2f, 1.5f};
    ToneDef s = Part(Wave::Saw, 220, 0.3f);
    s.sweep = {330, 0.1f};
    // Seeded noise, a gliding filter, a sweep and an echo are combined so that state left over
    // from the first rendering would show in the second.
    SoundDef d = Define({n, s}, 0.5f);
    d.echo = {0.05f, 0.3f, 0.3f};
    EXPECT_EQ(RenderSound(d).samples, RenderSound(d).samples);
}

}  // namespace
