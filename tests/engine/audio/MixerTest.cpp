// The mixer: voices that a busy start takes from the oldest, volume and pitch, the master
// volume, stops that fall away without a click, the music's fades and loop, the soft
// rounding of loud sums, and not one allocation when sounds start or mix.
#include "bench/support/AllocCounter.h"

#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace wh;

namespace {

// A sound the tests keep alive: `frames` samples and the guard sample after them.
struct TestSound {
    std::vector<float> samples;
    SoundData data;
    TestSound(std::vector<float> s, int id, bool loop = false) : samples(std::move(s)) {
        size_t frames = samples.size();
        // The guard repeats the first sample for a loop, so that whoever reads one sample past the
        // end meets the start again, and is silence for a sound that ends. The frame count was
        // taken before this, so the guard is not part of the length.
        samples.push_back(loop ? samples[0] : 0.0f);
        // The pointer is taken after the guard is added, because push_back may move the buffer.
        // Moving a TestSound keeps the vector's buffer and so this pointer, which lets the tests
        // hold sounds in a growing vector; a copy would still point into the source's samples.
        data = {samples.data(), frames, loop, id};
    }
};

// With a constant sound the output is the value times whatever gain applies, wherever the voice is
// in it.
TestSound Level(float value, size_t frames, int id, bool loop = false) {
    return TestSound(std::vector<float>(frames, value), id, loop);
}

// Samples i / frames: where a voice is in its sound can be read off its output.
TestSound Ramp(size_t frames, int id) {
    std::vector<float> s(frames);
    for (size_t i = 0; i < frames; ++i) s[i] = float(i) / float(frames);
    return TestSound(std::move(s), id);
}

std::vector<float> Mix(Mixer& m, size_t frames) {
    std::vector<float> out(frames, 99.0f);  // Mix overwrites whatever was there
    m.Mix(out.data(), frames);
    return out;
}

// The ids come in slot order with -1 for an idle slot, so comparing the list checks which slot a
// start took as well as which sounds play.
std::vector<int> VoiceIds(const Mixer& m) {
    std::vector<int> ids;
    for (int i = 0; i < m.VoiceCount(); ++i) ids.push_back(m.Voice(i).active ? m.Voice(i).id : -1);
    return ids;
}

TEST(Mixer, AStartWithEveryVoiceBusyTakesTheOldest) {
    Mixer m({4});
    std::vector<TestSound> sounds;
    // One second of samples outlasts the few mixes here, so a voice can leave its slot only by
    // being taken.
    for (int id = 0; id < 7; ++id) sounds.push_back(Level(0.01f, 48000, id));
    for (int id = 0; id < 4; ++id) {
        m.Start(sounds[size_t(id)].data);
        Mix(m, 10);  // a start per mix, so each has its own moment
    }
    EXPECT_EQ(VoiceIds(m), (std::vector<int>{0, 1, 2, 3}));
    m.Start(sounds[4].data);
    Mix(m, 10);
    EXPECT_EQ(VoiceIds(m), (std::vector<int>{4, 1, 2, 3})) << "the first started gives way";
    // Two starts without a mix between them must take two different voices: slots 1 and 2, not the
    // same one twice.
    m.Start(sounds[5].data);
    m.Start(sounds[6].data);
    Mix(m, 10);
    EXPECT_EQ(VoiceIds(m), (std::vector<int>{4, 5, 6, 3})) << "then the next oldest, in turn";
    EXPECT_EQ(m.ActiveVoices(), 4);
}

// The oldest voice still sounds; a newer one has ended: the start takes the ended one.
TEST(Mixer, AVoiceThatEndedIsReusedBeforeAnyIsTaken) {
    Mixer m({2});
    TestSound longOne = Level(0.1f, 48000, 0), shortOne = Level(0.1f, 100, 1),
              next = Level(0.1f, 48000, 2);
    m.Start(longOne.data);
    Mix(m, 10);
    m.Start(shortOne.data);
    // By now the short sound has had 200 samples against its 100, while the long one is at 210 of
    // 48000.
    Mix(m, 200);  // the short one has ended
    EXPECT_EQ(m.ActiveVoices(), 1);
    m.Start(next.data);
    Mix(m, 10);
    // Sound 2 sits in slot 1, which the short sound left, and sound 0 keeps its slot although it
    // started first.
    EXPECT_EQ(VoiceIds(m), (std::vector<int>{0, 2}));
}

TEST(Mixer, AVoiceEndsWithItsSound) {
    Mixer m;
    TestSound s = Level(0.5f, 100, 0);
    m.Start(s.data);
    // Mixing 50 samples past the end shows that the rest of the buffer is filled with exact zeros.
    std::vector<float> out = Mix(m, 150);
    EXPECT_NEAR(out[50], 0.5f, 1e-6);
    for (size_t i = 100; i < 150; ++i) ASSERT_EQ(out[i], 0.0f) << i;
    EXPECT_EQ(m.ActiveVoices(), 0);
}

// A silent sound (a headless run's) plays for its length at its pitch, reading no sample.
TEST(Mixer, ASilentSoundLastsAsLongAsARenderedOne) {
    Mixer m;
    // Volume 1 and pitch 2: the 1000 samples last 500 of output, so the voice is still active
    // after 400 and gone after 501.
    m.Start(SoundData{nullptr, 1000, false, 3}, {1, 2});
    m.StartMusic(SoundData{nullptr, 300, true, 4});
    EXPECT_EQ(Mix(m, 400), std::vector<float>(400, 0.0f));
    EXPECT_EQ(m.ActiveVoices(), 1);
    EXPECT_EQ(m.MusicId(), 4) << "a silent loop goes round";
    Mix(m, 101);
    EXPECT_EQ(m.ActiveVoices(), 0) << "1000 samples at twice the speed end after 500";
}

TEST(Mixer, EachStartHasItsVolume) {
    for (float volume : {0.0f, 0.25f, 0.7f, 1.0f}) {
        Mixer m;
        TestSound s = Level(0.5f, 1000, 0);
        m.Start(s.data, {volume, 1});
        EXPECT_NEAR(Mix(m, 100)[50], 0.5f * volume, 1e-6) << volume;
    }
}

TEST(Mixer, PitchPlaysTheSoundFasterOrSlower) {
    for (float pitch : {0.5f, 1.0f, 2.0f, 3.7f}) {
        SCOPED_TRACE(pitch);
        Mixer m;
        // The fastest case reads up to 3700 of the 10000 samples, so no pitch tried here runs off
        // the end.
        TestSound ramp = Ramp(10000, 0);
        m.Start(ramp.data, {1, pitch});
        std::vector<float> out = Mix(m, 1000);
        for (size_t i : {size_t(100), size_t(999)})
            EXPECT_NEAR(out[i], float(i) * pitch / 10000.0f, 1e-4) << i;
        // The position counts samples of the sound, not of the output: 1000 mixed at pitch 3.7
        // leave it at 3700.
        EXPECT_NEAR(m.Voice(0).position, 1000 * pitch, 1e-3);
        EXPECT_FLOAT_EQ(m.Voice(0).pitch, pitch);
    }
}

TEST(Mixer, VolumeAndPitchAreKeptInTheirRangesAndNonsenseIsRefused) {
    Mixer m;
    TestSound s = Level(0.5f, 1000, 0);
    // Finite values out of range are pulled to the nearest limit and the start still succeeds;
    // NaN, infinity and a sound without content below make it return false.
    EXPECT_TRUE(m.Start(s.data, {3, 10}));
    Mix(m, 10);
    EXPECT_FLOAT_EQ(m.Voice(0).volume, 1);
    EXPECT_FLOAT_EQ(m.Voice(0).pitch, Mixer::MAX_PITCH);
    EXPECT_TRUE(m.Start(s.data, {-1, 0}));
    Mix(m, 10);
    EXPECT_FLOAT_EQ(m.Voice(1).volume, 0);
    EXPECT_FLOAT_EQ(m.Voice(1).pitch, Mixer::MIN_PITCH);
    EXPECT_FALSE(m.Start(s.data, {std::nanf(""), 1}));
    EXPECT_FALSE(m.Start(s.data, {1, INFINITY}));
    EXPECT_FALSE(m.Start(SoundData{}, {}));
    Mix(m, 10);
    // The three refused starts took no voice, so just the two clamped ones play.
    EXPECT_EQ(m.ActiveVoices(), 2);
}

TEST(Mixer, TheMasterVolumeScalesEverythingSmoothly) {
    Mixer m;
    TestSound a = Level(0.2f, 48000, 0), b = Level(0.3f, 48000, 1, true);
    m.Start(a.data);
    m.StartMusic(b.data);
    Mix(m, 48000 / 2 + 10);  // past the music's fade in
    m.SetMasterVolume(0.5f);
    std::vector<float> ramp = Mix(m, 100);
    EXPECT_NEAR(ramp[0], 0.5f, 1e-3) << "the change does not jump";
    // The change is spread over one mix call: halfway through these 100 samples the gain is midway
    // between 1 and 0.5, so the sum of 0.5 gives 0.375.
    EXPECT_NEAR(ramp[50], 0.5f * 0.75f, 1e-2);
    std::vector<float> after = Mix(m, 100);
    EXPECT_NEAR(after[10], 0.25f, 1e-6) << "both voices at half";
    EXPECT_FALSE(m.SetMasterVolume(std::nanf("")));
}

TEST(Mixer, StoppedEffectsFallAwayWithoutAClick) {
    Mixer m;
    TestSound s = Level(0.5f, 48000, 0);
    m.Start(s.data);
    Mix(m, 100);
    m.StopEffects();
    std::vector<float> out = Mix(m, 1000);
    EXPECT_EQ(m.ActiveVoices(), 0);
    EXPECT_NEAR(out[0], 0.5f, 0.01f) << "no step down";
    // A fade may hold its level but not rise, not even by one sample.
    for (size_t i = 1; i < out.size(); ++i) ASSERT_LE(out[i], out[i - 1]) << i;
    EXPECT_LT(out[960], 0.01f) << "gone within 20 ms";
}

TEST(Mixer, ATakenVoiceFallsAwayWithoutAClickToo) {
    Mixer m({1});
    // The new sound is silent, so all that is heard after it starts is the tail of the voice it
    // took. That tail is no longer listed among the voices.
    TestSound loud = Level(0.5f, 48000, 0), quiet = Level(0.0f, 48000, 1);
    m.Start(loud.data);
    Mix(m, 100);
    m.Start(quiet.data);
    std::vector<float> out = Mix(m, 100);
    EXPECT_EQ(VoiceIds(m), (std::vector<int>{1}));
    EXPECT_NEAR(out[0], 0.5f, 0.01f);
    EXPECT_LT(out[99], out[0]);
}

TEST(Mixer, TheMusicFadesInGoesRoundAndFadesOutWhenStopped) {
    MixerDef def;
    // A tenth of a second is 4800 samples, the length of the first mix and of the one after
    // StopMusic, so each covers one whole fade.
    def.musicFadeSeconds = 0.1f;
    Mixer m(def);
    TestSound tune = Ramp(1000, 7);  // a loop of 1000 samples
    // Ramp builds a sound that ends, so the loop flag and the guard sample that goes with it are
    // set by hand.
    tune.data.loop = true;
    tune.samples.back() = tune.samples.front();
    m.StartMusic(tune.data, 0.5f);
    std::vector<float> in = Mix(m, 4800);
    EXPECT_EQ(m.MusicId(), 7);
    EXPECT_NEAR(in[100], 0.5f * 0.1f * (100.0f / 4800.0f), 1e-3) << "fading in";
    std::vector<float> full = Mix(m, 2000);
    // The first mix went round four times and 800 samples on, where the ramp is 0.8; 200 samples
    // later it wraps to 0.
    EXPECT_NEAR(full[0], 0.5f * 0.8f, 1e-3) << "4800 samples in: at 800 of the loop";
    EXPECT_NEAR(full[200], 0.0f, 1e-3) << "round again at 1000";
    m.StopMusic();
    std::vector<float> out = Mix(m, 4800);
    // The music keeps its id while it fades and gives it up when the fade is done.
    EXPECT_EQ(m.MusicId(), -1);
    EXPECT_EQ(Mix(m, 100), std::vector<float>(100, 0.0f)) << "stopped once silent";
}

TEST(Mixer, LoudSumsAreRoundedOffBelowFullScale) {
    Mixer m;
    std::vector<TestSound> sounds;
    // The loop below mixes 160 samples in all, so none of these sounds ends before the last has
    // joined. The plain sum would grow from 0.9 to 14.4.
    for (int i = 0; i < 16; ++i) sounds.push_back(Level(0.9f, 1000, i));
    float last = 0;
    for (int n = 1; n <= 16; ++n) {
        m.Start(sounds[size_t(n - 1)].data);
        float v = Mix(m, 10)[5];
        EXPECT_LT(v, 1.0f) << n << " voices";
        EXPECT_GT(v, last) << "louder with every voice: rounded, not cut";
        last = v;
    }
    Mixer one;
    TestSound quiet = Level(0.3f, 1000, 0);
    one.Start(quiet.data);
    EXPECT_FLOAT_EQ(Mix(one, 10)[5], 0.3f) << "a quiet sum passes untouched";
}

TEST(Mixer, AFullQueueRefusesAndCounts) {
    MixerDef def;
    def.queueCapacity = 4;
    Mixer m(def);
    TestSound s = Level(0.1f, 100, 0);
    // Starts wait in the queue until a mix takes them, so four without a mix fill it and the fifth
    // is refused.
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(m.Start(s.data));
    EXPECT_FALSE(m.Start(s.data));
    EXPECT_EQ(m.Dropped(), 1);
    Mix(m, 10);
    EXPECT_TRUE(m.Start(s.data)) << "a mix empties the queue";
}

TEST(Mixer, StartingAndMixingAllocateNothing) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "no allocation counter in this build";
    Mixer m;
    std::vector<TestSound> sounds;
    for (int i = 0; i < 20; ++i) sounds.push_back(Level(0.01f, 4800, i));
    TestSound tune = Level(0.01f, 4800, 99, true);
    // The buffer is made here and m.Mix called directly, because the Mix helper builds a vector on
    // each call and would be counted.
    std::vector<float> out(800);
    // Counting begins here, so whatever the test itself allocates has to stand above this line.
    whbench::AllocationScope scope;
    m.StartMusic(tune.data);
    for (int frame = 0; frame < 10; ++frame) {
        // At pitch 1.3 a sound lasts about 3692 samples of output, nearly five mixes of 800, so
        // starts pile up on voices that still play.
        for (int k = 0; k < 8; ++k)
            m.Start(sounds[size_t(frame + k) % sounds.size()].data, {0.5f, 1.3f});
        m.Mix(out.data(), out.size());
    }
    // The stops and the volume change are counted too, along with the mix that carries them out.
    m.StopEffects();
    m.StopMusic();
    m.SetMasterVolume(0.2f);
    m.Mix(out.data(), out.size());
    EXPECT_EQ(scope.Count(), 0);
}

}  // namespace
