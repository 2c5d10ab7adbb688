// The audio system over the null backend: Sound off plays nothing and stops what sounds,
// Music off stops the music and on brings it back, the record of what played (also in the
// driver's state), sounds rendered in the background, and a backend that cannot play.
#include "AudioTestSounds.h"
#include "bench/support/AllocCounter.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/driver/AudioDriver.h"
#include "engine/driver/Driver.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace wh;
using namespace audiotest;

namespace {

// The tone gets 0.7 of the sound's length, so a looping sound ends each round in silence: for the
// 1 s tune that is the last 0.3 s. Tests that look for sounding or silent samples depend on where
// in the round they stop.
SoundDef Named(const char* name, float seconds, bool loop = false) {
    ToneDef t = Part(Wave::Sine, 440, seconds * 0.7f);
    t.gain = 0.5f;
    SoundDef d = Define({t}, seconds, loop);
    d.name = name;
    return d;
}

SoundBank TestBank() {
    return SoundBank::Render(
        {Named("tick", 0.1f), Named("chime", 1.0f), Named("tune", 1.0f, true)});
}

// The cast is unchecked, so this holds only for a system whose backend really is the null one,
// whether it was passed in or took over from a backend that failed to open.
NullAudioBackend& Null(AudioSystem& a) {
    return static_cast<NullAudioBackend&>(a.Backend());
}

// Names come oldest first, the order Recent() gives, so comparing the whole list checks both what
// played and in what order.
std::vector<std::string> PlayedNames(const AudioSystem& a) {
    std::vector<std::string> names;
    for (const PlayNote& n : a.Backend().Record()->Recent()) names.push_back(n.name);
    return names;
}

// The last frame the null backend mixed was silent.
bool Silent(AudioSystem& a) {
    size_t n = 0;
    const float* s = Null(a).LastSamples(n);
    for (size_t i = 0; i < n; ++i)
        if (s[i] != 0) return false;
    // No samples at all does not count as silence, so a test expecting silence also proves that a
    // frame was really mixed.
    return n > 0;
}

// At 48 kHz this step comes to 48000 / 60 = 800 samples, the share the tests below count on.
constexpr double FRAME = 1.0 / 60;

TEST(AudioSystem, FindsSoundsByNameAndPlaysThem) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    Sound tick = a.Find("tick");
    ASSERT_TRUE(tick.Valid());
    EXPECT_FALSE(a.Find("nothing").Valid());
    EXPECT_TRUE(a.Play(tick, {0.5f, 2}));
    EXPECT_FALSE(a.Play(a.Find("nothing")));
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 1);
    EXPECT_FALSE(Silent(a));
    // Two plays were asked for and one is recorded: the invalid sound is refused before it reaches
    // the record.
    ASSERT_EQ(a.Backend().Record()->Total(), 1);
    PlayNote n = a.Backend().Record()->Recent()[0];
    EXPECT_STREQ(n.name, "tick");
    EXPECT_FLOAT_EQ(n.volume, 0.5f);
    EXPECT_FLOAT_EQ(n.pitch, 2);
    EXPECT_FALSE(n.music);
}

TEST(AudioSystem, ASilentBankPlaysAndRecordsAsARenderedOneWould) {
    std::vector<SoundDef> defs = {Named("tick", 0.1f), Named("tune", 1.0f, true)};
    // A silent bank keeps each sound's length but no samples, so voices still start, end and get
    // recorded as they would with rendered sound.
    SoundBank silent = SoundBank::Silent(defs);
    EXPECT_EQ(silent.At(0).Frames(), RenderSound(defs[0]).Frames());
    EXPECT_TRUE(silent.At(0).samples.empty()) << "nothing rendered";
    AudioSystem a(std::make_unique<NullAudioBackend>(), std::move(silent));
    EXPECT_TRUE(a.Play(a.Find("tick"), {0.5f, 1}));
    EXPECT_TRUE(a.PlayMusic(a.Find("tune")));
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 1);
    EXPECT_EQ(a.GetMixer().MusicId(), a.Find("tune").id);
    EXPECT_EQ(PlayedNames(a), (std::vector<std::string>{"tick", "tune"}));
    // The tick lasts 0.1 s, or 4800 samples. With the frame above this makes seven frames, 5600
    // samples, which is just past its end.
    for (int i = 0; i < 6; ++i) a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 0) << "ended after its 0.1 s";
}

TEST(AudioSystem, SoundOffPlaysNothingAndStopsWhatSounds) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    a.Play(a.Find("chime"));
    a.Frame(FRAME);
    a.SetSoundOn(false);
    EXPECT_FALSE(a.Play(a.Find("tick")));
    a.Frame(0.05);  // the stopped chime falls away within a few milliseconds
    // The frame before still holds the samples of the chime falling away, so it takes one more
    // frame for the last mix to be wholly silent.
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 0);
    EXPECT_TRUE(Silent(a));
    EXPECT_EQ(PlayedNames(a), (std::vector<std::string>{"chime"})) << "nothing more was played";
    a.SetSoundOn(true);
    EXPECT_TRUE(a.Play(a.Find("tick")));
}

TEST(AudioSystem, MusicOffStopsTheMusicAndOnBringsItBack) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    Sound tune = a.Find("tune");
    EXPECT_TRUE(a.PlayMusic(tune));
    // One whole second is exactly one round of the tune, which ends in its silent tail; hence the
    // extra frame before listening.
    a.Frame(1.0);
    a.Frame(FRAME);  // round again, into its sounding part
    EXPECT_EQ(a.GetMixer().MusicId(), tune.id);
    EXPECT_FALSE(Silent(a)) << "a loop goes round";
    a.SetMusicOn(false);
    a.Frame(1.0);  // its fade out
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().MusicId(), -1);
    EXPECT_TRUE(Silent(a));
    EXPECT_EQ(a.Music(), tune) << "the music asked for is kept";
    a.SetMusicOn(true);
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().MusicId(), tune.id);
    // Bringing the music back is a new start, so it is recorded a second time.
    EXPECT_EQ(PlayedNames(a), (std::vector<std::string>{"tune", "tune"}));
    EXPECT_TRUE(a.Backend().Record()->Recent()[1].music);
}

TEST(AudioSystem, MusicAskedForWhileOffWaitsForMusicOn) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    a.SetMusicOn(false);
    a.PlayMusic(a.Find("tune"));
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().MusicId(), -1);
    // A request made while music is off is remembered but not recorded; it counts as a play only
    // once it starts.
    EXPECT_EQ(a.Backend().Record()->Total(), 0);
    a.SetMusicOn(true);
    a.Frame(FRAME);
    EXPECT_EQ(a.GetMixer().MusicId(), a.Find("tune").id);
}

TEST(AudioSystem, TheMusicPlayingIsNotStartedAgainNorIsAStoppedOneBroughtBack) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    a.PlayMusic(a.Find("tune"));
    a.Frame(FRAME);
    a.PlayMusic(a.Find("tune"));
    EXPECT_EQ(a.Backend().Record()->Total(), 1) << "a scene asking again does not restart it";
    // Unlike switching music off, StopMusic() also forgets which music was asked for, so the off
    // and on that follow find nothing to bring back.
    a.StopMusic();
    a.SetMusicOn(false);
    a.SetMusicOn(true);
    a.Frame(1.0);
    EXPECT_EQ(a.GetMixer().MusicId(), -1);
    EXPECT_FALSE(a.Music().Valid());
}

TEST(AudioSystem, TheMasterVolumeReachesTheMix) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    a.SetMasterVolume(0);
    a.Play(a.Find("chime"));
    a.Frame(FRAME);
    a.Frame(FRAME);
    EXPECT_TRUE(Silent(a));
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 1) << "it plays, at no volume";
    // Above the range the volume is held at 1.
    a.SetMasterVolume(2);
    EXPECT_FLOAT_EQ(a.MasterVolume(), 1);
    // NaN compares false with everything, so an ordinary clamp can let it through; the volume has
    // to stay a usable number all the same.
    a.SetMasterVolume(std::nanf(""));
    EXPECT_FLOAT_EQ(a.MasterVolume(), 1);
}

TEST(AudioSystem, APausedNullBackendMixesNothingUntilFocusReturns) {
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    a.Play(a.Find("tick"));
    a.SetFocus(false);
    // A full second is ten times the tick's length. Had the paused backend kept mixing, the tick
    // would be over before focus came back.
    a.Frame(1.0);
    EXPECT_EQ(Null(a).MixedSamples(), 0);
    a.SetFocus(true);
    a.Frame(FRAME);
    EXPECT_EQ(Null(a).MixedSamples(), 800) << "a headless frame is 800 samples at 48 kHz";
    EXPECT_EQ(a.GetMixer().ActiveVoices(), 1) << "the tick waited";
}

TEST(AudioSystem, PlayingAllocatesNothing) {
    if (!whbench::COUNTS_ALLOCATIONS) GTEST_SKIP() << "no allocation counter in this build";
    AudioSystem a(std::make_unique<NullAudioBackend>(), TestBank());
    Sound tick = a.Find("tick"), chime = a.Find("chime");
    // One frame runs before counting starts, so whatever a first mix sets up is not charged to
    // playing.
    a.Frame(FRAME);
    whbench::AllocationScope scope;
    // Each frame asks for nine plays, 90 in all. Ten frames last only 1/6 s, so no 1 s chime ends
    // by itself and voices pile up, while the record goes past its capacity. None of that may
    // allocate, nor may the lookup by name.
    for (int frame = 0; frame < 10; ++frame) {
        for (int k = 0; k < 4; ++k) {
            a.Play(tick, {0.3f, 1.2f});
            a.Play(chime);
        }
        a.Play(a.Find("chime"));
        a.Frame(FRAME);
    }
    EXPECT_EQ(scope.Count(), 0);
}

// Its Open() always fails with a reason, which drives the system onto its fallback; the name and
// the reason both turn up in the logged message.
class BadBackend : public AudioBackend {
  public:
    const char* Name() const override { return "bad"; }
    bool Open(Mixer&, std::string& error) override {
        error = "no device here";
        return false;
    }
    void Close() override {}
    void SetPaused(bool) override {}
};

TEST(AudioSystem, ABackendThatCannotPlayGivesWayToTheNullOne) {
    // The capture has to exist before the system, because the fallback happens, and is logged,
    // during construction.
    LogCapture log;
    AudioSystem a(std::make_unique<BadBackend>(), TestBank());
    EXPECT_STREQ(a.Backend().Name(), "null");
    EXPECT_TRUE(log.Contains("the bad backend cannot play (no device here); the game runs silent"));
    EXPECT_TRUE(a.Play(a.Find("tick")));
}

// Fixture for tests that install the system into a runtime. The installed system and the driver's
// state outlive a single test body, so both are cleared around each test.
class Installed : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_.RegisterScene("S", 0, [](Scene&) {});
        Driver::Reset();
    }
    void TearDown() override {
        // The system goes before rt_ is destroyed, since it is hooked into that runtime. This also
        // runs after a test whose Shutdown() has already ended the system.
        AudioSystem::Uninstall();
        Driver::Reset();
    }
    Runtime rt_;
};

TEST_F(Installed, TheRecordKeepsTheLastPlaysWithTheirFrames) {
    AudioSystem& a = AudioSystem::Install(rt_, std::make_unique<NullAudioBackend>(), TestBank());
    rt_.Start();
    for (int i = 0; i < 40; ++i) {
        // Each play has its own volume, i / 40, so a note can be matched to the frame it was made
        // in: frame 39 carries 39 / 40.
        a.Play(a.Find("tick"), {float(i) / 40, 1});
        rt_.Frame();
    }
    const PlayRecord& r = *a.Backend().Record();
    EXPECT_EQ(r.Total(), 40);
    std::vector<PlayNote> recent = r.Recent();
    // Forty plays overfill the record, which drops the oldest and keeps counting in Total(). With
    // a capacity of 32, for example, the first note kept would be from frame 8.
    ASSERT_EQ(recent.size(), PlayRecord::CAPACITY);
    EXPECT_EQ(recent.front().frame, 40 - int64_t(PlayRecord::CAPACITY)) << "oldest first";
    EXPECT_EQ(recent.back().frame, 39);
    EXPECT_FLOAT_EQ(recent.back().volume, 39.0f / 40);
}

TEST_F(Installed, EachFrameMixesItsShareAndTheQuitEndsTheSystem) {
    AudioSystem& a = AudioSystem::Install(rt_, std::make_unique<NullAudioBackend>(), TestBank());
    rt_.Start();
    for (int i = 0; i < 6; ++i) rt_.Frame();
    EXPECT_EQ(Null(a).MixedSamples(), 6 * 800);
    a.Play(a.Find("tick"));
    rt_.SetFocus(false);
    rt_.Frame();
    EXPECT_EQ(Null(a).MixedSamples(), 6 * 800) << "nothing mixes in the background";
    rt_.SetFocus(true);
    // Installing again replaces the running system, so from here on the test goes through
    // Current() and no longer uses the reference a.
    AudioSystem::Install(rt_, std::make_unique<NullAudioBackend>(), TestBank());
    rt_.Frame();
    // The new backend counts from zero, so the 4800 samples mixed earlier do not show here.
    EXPECT_EQ(Null(*AudioSystem::Current()).MixedSamples(), 800)
        << "one frame's share, once: the first system's hooks are gone";
    rt_.Shutdown();
    EXPECT_EQ(AudioSystem::Current(), nullptr);
}

TEST_F(Installed, SoundsRenderedInTheBackgroundPlayOnceInWithinTheFrame) {
    AudioSystem& a = AudioSystem::Install(rt_, std::make_unique<NullAudioBackend>(), SoundBank{});
    // The names are entered right away and the samples follow later, so Find() succeeds while
    // Ready() is still false. The second call adds to the bank and does not replace what the first
    // one put there.
    a.RenderInBackground(rt_, {Named("tick", 0.1f)});
    a.RenderInBackground(rt_, {Named("tune", 1.0f, true)});
    rt_.Start();
    Sound tune = a.Find("tune"), tick = a.Find("tick");
    ASSERT_TRUE(tune.Valid() && tick.Valid()) << "found by name at once";
    // Music asked for too early is remembered and starts when its samples arrive, whereas a sound
    // asked for too early is refused and not queued. That is why only two notes are found at the
    // end.
    a.PlayMusic(tune);
    EXPECT_FALSE(a.Play(tick)) << "not yet rendered";
    EXPECT_EQ(a.Backend().Record()->Total(), 0);
    rt_.Frame();  // a headless frame joins its workers and hands their sounds over
    EXPECT_TRUE(a.Bank().Ready(tick.id) && a.Bank().Ready(tune.id));
    EXPECT_TRUE(a.Play(tick));
    rt_.Frame();
    EXPECT_EQ(a.GetMixer().MusicId(), tune.id) << "the music asked for started when it came in";
    std::vector<PlayNote> played = a.Backend().Record()->Recent();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_STREQ(played[0].name, "tune");
    // The tune is noted ahead of the tick, so it started inside the first Frame() call, by which
    // time the frame count already stood at 1.
    EXPECT_EQ(played[0].frame, 1);
    // Rendering must give the same result on a worker as directly, sample for sample, so the
    // comparison is exact.
    EXPECT_EQ(RenderSound(Named("tune", 1.0f, true)).samples, a.Bank().At(tune.id).samples);
}

TEST_F(Installed, TheDriversStateShowsTheSwitchesTheMusicAndTheRecord) {
    RegisterAudioDriverSection();
    EXPECT_TRUE(Driver::State()["audio"].is_null()) << "no system, no section";
    AudioSystem& a = AudioSystem::Install(rt_, std::make_unique<NullAudioBackend>(), TestBank());
    rt_.Start();
    a.PlayMusic(a.Find("tune"), 0.5f);
    rt_.Frame();
    a.Play(a.Find("tick"), {0.25f, 1.5f});
    a.SetSoundOn(false);
    a.SetMasterVolume(0.8f);
    rt_.Frame();
    nlohmann::json st = Driver::State()["audio"];
    EXPECT_EQ(st["backend"], "null");
    EXPECT_EQ(st["soundOn"], false);
    EXPECT_EQ(st["musicOn"], true);
    // The JSON comparison is exact, and 0.8f widened to double is about 0.800000012, so the state
    // has to report a tidied value and not the raw float.
    EXPECT_EQ(st["masterVolume"], 0.8);
    EXPECT_EQ(st["music"], "tune");
    EXPECT_EQ(st["musicSounding"], true);
    EXPECT_EQ(st["voices"], 0) << "sound off stopped the tick";
    EXPECT_EQ(st["plays"], 2);
    // The tune was asked for before the first frame and the tick after it, hence frames 0 and 1.
    // The "music" key appears only on music notes; a false one on the tick would break the match.
    // The tick stays in the record although sound off cut it short.
    EXPECT_EQ(st["played"], nlohmann::json::parse(R"([
        {"sound":"tune","frame":0,"volume":0.5,"pitch":1,"music":true},
        {"sound":"tick","frame":1,"volume":0.25,"pitch":1.5}])"));
}

}  // namespace
