// The player's sound switches in the preference store: absent means on, a switch is stored
// and saved at once and reaches the audio system, and start-up applies what was stored.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/prefs/Prefs.h"
#include "sound/SoundSettings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

using namespace wordhook;
namespace fs = std::filesystem;

namespace {

// Tests the sound and music switches between the preference store and the audio system. Each test
// starts with a new store file and a short looping tune on a null backend. The setters are checked
// at both ends, in the file on disk and in the running audio, while Apply is checked in one
// direction, from store to audio. Store and audio system are shared by the process, so the
// teardown releases both.
class Switches : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (fs::path(std::getenv("XDG_DATA_HOME")) / "prefs.sqlite3").string();
        // The old file must go before the store opens, or a switch stored by an earlier test would
        // hide the default.
        fs::remove(path_);
        wh::Prefs::Open(path_);
        wh::SoundDef tune;
        tune.name = "music";
        tune.loop = true;
        tune.parts = {wh::ToneDef{}};
        tune.parts[0].lengthSeconds = 0.2f;
        rt_.RegisterScene("S", 0, [](wh::Scene&) {});
        audio_ = &wh::AudioSystem::Install(rt_, std::make_unique<wh::NullAudioBackend>(),
                                           wh::SoundBank::Render({tune}));
        audio_->PlayMusic(audio_->Find("music"));
        rt_.Start();
    }
    // The last test has already uninstalled the audio and closed the store, so both calls must
    // also work a second time.
    void TearDown() override {
        wh::AudioSystem::Uninstall();
        wh::Prefs::Close();
    }
    // What a fresh reader of the file finds (the store saved it, not just kept it).
    static std::optional<int64_t> OnDisk(const char* key) {
        wh::PreferenceStore store(wh::Prefs::Store().Path(), wh::StoreMode::ReadOnly);
        // A missing key or one of another type gives no value, which equals neither 0 nor 1, so a
        // switch that was not saved fails the comparison.
        if (store.Type(key) != wh::PrefType::Int) return std::nullopt;
        return store.GetInt(key);
    }
    std::string path_;
    wh::Runtime rt_;
    wh::AudioSystem* audio_ = nullptr;
};

TEST_F(Switches, AbsentMeansOn) {
    EXPECT_TRUE(SoundSettings::SoundOn());
    EXPECT_TRUE(SoundSettings::MusicOn());
}

TEST_F(Switches, OnlyAStoredZeroIsOff) {
    struct Case {
        const char* name;
        std::function<void(wh::PreferenceStore&, const char*)> store;
        bool on;
    };
    const Case cases[] = {
        {"0", [](auto& s, const char* k) { s.SetInt(k, 0); }, false},
        {"1", [](auto& s, const char* k) { s.SetInt(k, 1); }, true},
        {"a number out of range", [](auto& s, const char* k) { s.SetInt(k, 7); }, true},
        {"a text", [](auto& s, const char* k) { s.SetString(k, "0"); }, true},
    };
    // The cases share one store and each overwrites the last. The text "0" replaces the number 7
    // and still reads as on, because only the integer 0 switches off.
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& store = wh::Prefs::Store();
        c.store(store, SoundSettings::SOUND_ON_KEY);
        c.store(store, SoundSettings::MUSIC_ON_KEY);
        EXPECT_EQ(SoundSettings::SoundOn(), c.on);
        EXPECT_EQ(SoundSettings::MusicOn(), c.on);
    }
}

TEST_F(Switches, ASwitchIsSavedAtOnceAndReachesTheAudio) {
    rt_.Frame();
    // A music id of 0 or more means a tune is in the mixer, and -1 means there is none.
    EXPECT_GE(audio_->GetMixer().MusicId(), 0);
    SoundSettings::SetSoundOn(false);
    EXPECT_EQ(OnDisk(SoundSettings::SOUND_ON_KEY), 0);
    EXPECT_FALSE(audio_->SoundOn());
    EXPECT_FALSE(SoundSettings::SoundOn());
    SoundSettings::SetMusicOn(false);
    EXPECT_EQ(OnDisk(SoundSettings::MUSIC_ON_KEY), 0);
    EXPECT_FALSE(audio_->MusicOn());
    // The switch takes effect at once but the tune fades over the following frames; sixty of them
    // are enough for it to leave the mixer.
    for (int i = 0; i < 60; ++i) rt_.Frame();
    EXPECT_EQ(audio_->GetMixer().MusicId(), -1) << "the music has faded out";
    SoundSettings::SetSoundOn(true);
    SoundSettings::SetMusicOn(true);
    EXPECT_EQ(OnDisk(SoundSettings::SOUND_ON_KEY), 1);
    EXPECT_EQ(OnDisk(SoundSettings::MUSIC_ON_KEY), 1);
    rt_.Frame();
    EXPECT_TRUE(audio_->SoundOn());
    EXPECT_GE(audio_->GetMixer().MusicId(), 0) << "and is back";
}

TEST_F(Switches, ApplyTakesTheStoredChoices) {
    // Writing to the store directly goes round the setters, so the audio can learn of the change
    // only through Apply.
    wh::Prefs::Store().SetInt(SoundSettings::SOUND_ON_KEY, 0);
    SoundSettings::Apply();
    EXPECT_FALSE(audio_->SoundOn());
    EXPECT_TRUE(audio_->MusicOn());
    // The second round swaps the two values, which shows that Apply also switches sound back on
    // and does not mix up the keys.
    wh::Prefs::Store().SetInt(SoundSettings::SOUND_ON_KEY, 1);
    wh::Prefs::Store().SetInt(SoundSettings::MUSIC_ON_KEY, 0);
    SoundSettings::Apply();
    EXPECT_TRUE(audio_->SoundOn());
    EXPECT_FALSE(audio_->MusicOn());
}

TEST_F(Switches, WithoutAStoreOrAudioTheSwitchesDoNoHarm) {
    wh::AudioSystem::Uninstall();
    SoundSettings::SetSoundOn(false);
    EXPECT_FALSE(SoundSettings::SoundOn()) << "stored all the same";
    wh::Prefs::Close();
    // The stored 0 can no longer be read once the store is closed, so the answer falls back to the
    // default.
    EXPECT_TRUE(SoundSettings::SoundOn()) << "no store: on";
    // With neither store nor audio left, these calls have nothing to write to or switch and must
    // simply return.
    SoundSettings::SetMusicOn(false);
    SoundSettings::Apply();
}

}  // namespace
