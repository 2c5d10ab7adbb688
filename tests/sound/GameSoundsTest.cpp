// How the game plays its sounds: impacts by speed, coins and the countdown up the scale, a
// settling pile heard a few times a frame, and no sound at all without an audio system.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "sound/GameSounds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace wordhook;

namespace {

// Checks the game's sound choices, first as plain calculations and then through an installed audio
// system. The early tests ask for volume and pitch by impact speed, coin number or countdown
// second, and compare pitch ratios in semitones: a ratio of 2 is 12, a ratio of 1 is 0. The later
// ones play cues on a null backend and read back the notes it recorded. The audio system is shared
// by the whole process, so the fixture removes it after each test, and the test of silence removes
// it first instead of relying on test order.
double Semitones(float pitch) {
    return 12 * std::log2(double(pitch));
}

TEST(GameSounds, EveryCueHasItsOwnRecipeName) {
    std::set<std::string> names;
    for (size_t i = 0; i < GameSounds::CUE_COUNT; ++i) {
        auto cue = SoundCue(i);
        // The set refuses a name it already holds, so second is false as soon as two cues share a
        // recipe.
        EXPECT_TRUE(names.insert(GameSounds::Name(cue)).second) << GameSounds::Name(cue);
        EXPECT_STRNE(GameSounds::When(cue), "");
    }
    EXPECT_FALSE(names.count(GameSounds::MUSIC));
}

TEST(GameSounds, AnImpactIsLouderAndHigherTheHarderItIs) {
    EXPECT_FALSE(GameSounds::ImpactParams(0));
    EXPECT_FALSE(GameSounds::ImpactParams(GameSounds::IMPACT_QUIET_SPEED * 0.9f)) << "resting";
    EXPECT_FALSE(GameSounds::ImpactParams(-5));
    // Neither NaN nor infinity may give parameters, so a broken speed from the physics stays
    // silent instead of becoming a volume or a pitch.
    EXPECT_FALSE(GameSounds::ImpactParams(std::nanf("")));
    EXPECT_FALSE(GameSounds::ImpactParams(INFINITY));
    // The quiet speed itself already counts as heard: only speeds below it give an empty result,
    // which must not be dereferenced.
    auto soft = *GameSounds::ImpactParams(GameSounds::IMPACT_QUIET_SPEED);
    auto full = *GameSounds::ImpactParams(GameSounds::IMPACT_FULL_SPEED);
    EXPECT_GT(soft.volume, 0.05f) << "a gentle touch is still heard";
    EXPECT_FLOAT_EQ(full.volume, 1);
    EXPECT_NEAR(Semitones(soft.pitch), -2, 1e-3);
    EXPECT_NEAR(Semitones(full.pitch), 2, 1e-3);
    // Past the full speed both values stay where they are, so an extreme collision is no louder or
    // higher than a full one.
    auto beyond = *GameSounds::ImpactParams(GameSounds::IMPACT_FULL_SPEED * 3);
    EXPECT_FLOAT_EQ(beyond.volume, full.volume);
    EXPECT_FLOAT_EQ(beyond.pitch, full.pitch);
    float last = 0, lastPitch = 0;
    // Both values must rise strictly at every quarter step. Starting the comparison from 0 also
    // makes the first volume and pitch positive.
    for (float v = GameSounds::IMPACT_QUIET_SPEED; v <= GameSounds::IMPACT_FULL_SPEED; v += 0.25f) {
        auto p = *GameSounds::ImpactParams(v);
        EXPECT_GT(p.volume, last) << v;
        EXPECT_GT(p.pitch, lastPitch) << v;
        last = p.volume, lastPitch = p.pitch;
    }
}

// The pentatonic steps of C major above the recipe's note, in semitones.
bool OnPentatonic(float pitch) {
    double s = Semitones(pitch);
    int n = int(std::lround(s));
    // The second remainder brings notes below the recipe's pitch into 0 to 11: -3 gives -3, then
    // 9, which is on the scale.
    int d = ((n % 12) + 12) % 12;
    // The tolerance rejects notes that are merely close: a ratio of 1.5 is about 7.02 semitones,
    // 0.02 away from step 7, and fails.
    return std::fabs(s - n) < 1e-3 && (d == 0 || d == 2 || d == 4 || d == 7 || d == 9);
}

TEST(GameSounds, AFlightsCoinsClimbTheScaleUpToAnOctave) {
    // Five coins fit the five steps 0, 2, 4, 7 and 9, a sixth can reach the octave, and thirty
    // must share steps. That is why a pitch may equal the one before it but not fall below it.
    for (int count : {1, 2, 5, 6, 30}) {
        SCOPED_TRACE(count);
        float last = 0;
        for (int i = 0; i < count; ++i) {
            float p = GameSounds::CoinPitch(i, count);
            EXPECT_TRUE(OnPentatonic(p)) << i;
            EXPECT_GE(p, last) << i;
            last = p;
        }
        EXPECT_FLOAT_EQ(GameSounds::CoinPitch(0, count), 1) << "the first at the recipe's pitch";
        EXPECT_LE(last, 2.0f + 1e-6f);
    }
    EXPECT_FLOAT_EQ(GameSounds::CoinPitch(4, 5), std::exp2(9 / 12.0f)) << "five coins, five steps";
    EXPECT_FLOAT_EQ(GameSounds::CoinPitch(29, 30), 2) << "the last of many an octave up";
}

TEST(GameSounds, TheCountdownClimbsToTheFanfaresNote) {
    EXPECT_NEAR(Semitones(GameSounds::CountdownPitch(3)), 0, 1e-4);  // G
    EXPECT_NEAR(Semitones(GameSounds::CountdownPitch(2)), 2, 1e-4);  // A
    EXPECT_NEAR(Semitones(GameSounds::CountdownPitch(1)), 5, 1e-4);  // C
    // Seconds outside 1 to 3 take the pitch of the nearest end.
    EXPECT_FLOAT_EQ(GameSounds::CountdownPitch(9), GameSounds::CountdownPitch(3));
    EXPECT_FLOAT_EQ(GameSounds::CountdownPitch(0), GameSounds::CountdownPitch(1));
}

TEST(GameSounds, WithoutAnAudioSystemNothingPlays) {
    wh::AudioSystem::Uninstall();
    EXPECT_FALSE(GameSounds::Play(SoundCue::Button));
    EXPECT_FALSE(GameSounds::PlayImpact(GameSounds::IMPACT_FULL_SPEED));
    EXPECT_FALSE(GameSounds::PlayCoin(0, 3));
}

// An audio system with every cue as a short beep.
class WithAudio : public ::testing::Test {
  protected:
    void SetUp() override {
        rt_.RegisterScene("S", 0, [](wh::Scene&) {});
        std::vector<wh::SoundDef> defs;
        for (size_t i = 0; i < GameSounds::CUE_COUNT; ++i) {
            wh::SoundDef d;
            d.name = GameSounds::Name(SoundCue(i));
            d.lengthSeconds = 0.1f;
            wh::ToneDef t;
            t.lengthSeconds = 0.02f;
            d.parts = {t};
            defs.push_back(d);
        }
        // Install returns a reference to a system that it keeps itself; the pointer held here is
        // good only until Uninstall.
        audio_ = &wh::AudioSystem::Install(rt_, std::make_unique<wh::NullAudioBackend>(),
                                           wh::SoundBank::Render(defs));
        rt_.Start();
    }
    void TearDown() override { wh::AudioSystem::Uninstall(); }
    std::vector<wh::PlayNote> Played() { return audio_->Backend().Record()->Recent(); }
    wh::Runtime rt_;
    wh::AudioSystem* audio_ = nullptr;
};

TEST_F(WithAudio, CuesPlayTheirRecipesWithTheirPitch) {
    EXPECT_TRUE(GameSounds::Play(SoundCue::MenuOpen));
    EXPECT_TRUE(GameSounds::PlayCoin(2, 3));
    EXPECT_TRUE(GameSounds::PlayCountdown(1));
    auto played = Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_STREQ(played[0].name, "menu_open");
    EXPECT_STREQ(played[1].name, "coin");
    EXPECT_FLOAT_EQ(played[1].pitch, GameSounds::CoinPitch(2, 3));
    EXPECT_STREQ(played[2].name, "countdown");
    EXPECT_FLOAT_EQ(played[2].pitch, GameSounds::CountdownPitch(1));
}

TEST_F(WithAudio, ASettlingPileIsHeardAFewTimesAFrame) {
    int heard = 0;
    // Each call adds 1 when the impact was played and 0 when it was refused, so the sum is the
    // number heard within a single frame.
    for (int i = 0; i < 10; ++i) heard += GameSounds::PlayImpact(3.0f);
    EXPECT_EQ(heard, GameSounds::IMPACTS_PER_FRAME);
    EXPECT_FALSE(GameSounds::PlayImpact(0.1f)) << "resting contacts are silent";
    // Running a frame renews the allowance that the loop has just used up.
    rt_.Frame();
    EXPECT_TRUE(GameSounds::PlayImpact(3.0f)) << "a new frame, new impacts";
    auto last = Played().back();
    EXPECT_STREQ(last.name, "impact");
    EXPECT_FLOAT_EQ(last.volume, GameSounds::ImpactParams(3.0f)->volume);
    EXPECT_FLOAT_EQ(last.pitch, GameSounds::ImpactParams(3.0f)->pitch);
}

}  // namespace
